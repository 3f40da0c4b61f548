// Nodes: bounding boxes under anchor, scale and rotation for sprites and layers,
// node-to-world and back, local z-order ties, exact opacity, sprites' images.
#include <cmath>
#include <string>
#include <vector>

#include "core_support.h"
#include "engine/nodes/layer.h"
#include "engine/nodes/progress_timer.h"
#include "engine/nodes/sprite.h"

using namespace engine;
using core_test::EngineTest;

namespace {

// Checks where nodes land and how large they are, by building small trees under a started scene
// and comparing them with rectangles and points worked out by hand. The fixture supplies two
// images of known size, so a sprite's expected size follows from the file it names. The
// table-driven tests place new nodes for each row and print the row's name on failure. This helper
// allows an error of 0.001, because turned and scaled boxes pick up float rounding; content sizes,
// draw order and opacity are compared exactly.
void expectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.getMinX(), want.getMinX(), 1e-3) << what;
    EXPECT_NEAR(got.getMinY(), want.getMinY(), 1e-3) << what;
    EXPECT_NEAR(got.size.width, want.size.width, 1e-3) << what;
    EXPECT_NEAR(got.size.height, want.size.height, 1e-3) << what;
}

class Nodes : public EngineTest {
protected:
    // The base set-up runs first, and the images are in place before a test body creates its first
    // sprite. tooth.png is twice as wide as it is high, so a mix-up of width and height shows in
    // the boxes.
    void SetUp() override {
        EngineTest::SetUp();
        assets = std::make_unique<core_test::TempAssets>();
        assets->image("tooth.png", 100, 50);
        assets->image("big.png", 300, 200);
        scene = startScene();
    }
    // Undoes SetUp in reverse: the assets go while the base fixture is still up, and the base
    // tear-down comes last.
    void TearDown() override {
        assets.reset();
        EngineTest::TearDown();
    }
    // Held by pointer so that SetUp and TearDown decide when it is made and destroyed, not the
    // fixture's own construction and destruction.
    std::unique_ptr<core_test::TempAssets> assets;
    Scene* scene = nullptr;
};

// A sprite's position is where its anchor lands, and scale and rotation pivot on that same point.
// With the centre anchor, the box at (200, 300) starts at (200 - 50, 300 - 25) = (150, 275).
// Positive angles turn clockwise with y pointing up: at 90 about the lower-left corner the long
// side points down, so the box spans y 200 to 300.
TEST_F(Nodes, SpriteBoundingBoxes) {
    struct Row {
        std::string name;
        Vec2 anchor;
        float sx, sy, rotation;
        Rect box;
    };
    // Half the width plus half the height is 50 + 25 = 75, and both are multiplied by sin 45 = cos
    // 45 = sqrt(0.5). That gives about 53.03, so the turned box is a square of about 106.07 a
    // side.
    const float r45 = 75.0f * std::sqrt(0.5f);  // half extent of a 100 x 50 box turned 45 degrees
    const std::vector<Row> rows = {
        {"centre anchor", {0.5f, 0.5f}, 1, 1, 0, {150, 275, 100, 50}},
        {"lower-left anchor", {0, 0}, 1, 1, 0, {200, 300, 100, 50}},
        {"upper-right anchor", {1, 1}, 1, 1, 0, {100, 250, 100, 50}},
        {"anchor (0.5, 0)", {0.5f, 0}, 1, 1, 0, {150, 300, 100, 50}},
        {"scale 2", {0.5f, 0.5f}, 2, 2, 0, {100, 250, 200, 100}},
        {"scale (2, 0.5) about the corner", {0, 0}, 2, 0.5f, 0, {200, 300, 200, 25}},
        {"scale 0", {0.5f, 0.5f}, 0, 0, 0, {200, 300, 0, 0}},
        {"flipped by a negative scale", {0.5f, 0.5f}, -1, 1, 0, {150, 275, 100, 50}},
        {"turned 90 about its centre", {0.5f, 0.5f}, 1, 1, 90, {175, 250, 50, 100}},
        {"turned 45 about its centre", {0.5f, 0.5f}, 1, 1, 45, {200 - r45, 300 - r45, 2 * r45, 2 * r45}},
        {"turned 90 clockwise about its corner", {0, 0}, 1, 1, 90, {200, 200, 50, 100}},
        {"turned -90 about its corner", {0, 0}, 1, 1, -90, {150, 300, 50, 100}},
        {"turned 180 and scaled 0.5", {0.5f, 0.5f}, 0.5f, 0.5f, 180, {175, 287.5f, 50, 25}},
    };
    // Sprites of earlier rows stay in the scene; they do not disturb later rows, as a box depends
    // on the node's own transform and size.
    for (const Row& r : rows) {
        auto* s = scene->addChild(Sprite::create("tooth.png"));
        EXPECT_EQ(s->getContentSize(), Size(100, 50));
        s->setPosition(200, 300);
        s->setAnchorPoint(r.anchor);
        s->setScale(r.sx, r.sy);
        s->setRotation(r.rotation);
        expectRect(s->getBoundingBox(), r.box, r.name);
    }
}

// The parent's position and scale must not enter the result. The sprite alone gives (10 - 50, 20 -
// 25) = (-40, -5) at 100 x 50; in world space the same box would start at (880, 985) and measure
// 300 x 150.
TEST_F(Nodes, ABoundingBoxIsInTheParentsSpace) {
    auto* parent = scene->addChild(Node::create());
    parent->setPosition(1000, 1000);
    parent->setScale(3);
    auto* s = parent->addChild(Sprite::create("tooth.png"));
    s->setPosition(10, 20);
    expectRect(s->getBoundingBox(), {-40, -5, 100, 50}, "child of a moved, scaled parent");
}

// Unlike a sprite, a layer's position says where its unscaled lower-left corner goes, and the
// anchor serves only as the pivot. Scaled by 0.5 about its centre (384, 512), a layer at (0, 0)
// keeps that centre and starts at (384 - 192, 512 - 256) = (192, 256). Moving it by (100, 50)
// shifts the result to (292, 306).
TEST_F(Nodes, LayersArePlacedByTheirCornerButScaleAboutTheirAnchor) {
    // Has to come before Layer::create, since the new layers are expected to have exactly this
    // size.
    stage().setDesignResolutionSize({768, 1024});
    struct Row {
        std::string name;
        Vec2 position, anchor;
        float sx, sy, rotation;
        Rect box;
    };
    const std::vector<Row> rows = {
        {"as created", {0, 0}, {0.5f, 0.5f}, 1, 1, 0, {0, 0, 768, 1024}},
        {"moved", {100, 50}, {0.5f, 0.5f}, 1, 1, 0, {100, 50, 768, 1024}},
        {"scaled 0.5 about its centre", {0, 0}, {0.5f, 0.5f}, 0.5f, 0.5f, 0, {192, 256, 384, 512}},
        {"moved and scaled", {100, 50}, {0.5f, 0.5f}, 0.5f, 0.5f, 0, {292, 306, 384, 512}},
        {"anchor (0.5, 0): scales about its bottom edge", {0, 0}, {0.5f, 0}, 0.5f, 0.5f, 0, {192, 0, 384, 512}},
        {"anchor (0.5, 0) squeezed vertically", {0, 0}, {0.5f, 0}, 1, 0.8f, 0, {0, 0, 768, 819.2f}},
        {"squeezed horizontally", {0, 0}, {0.5f, 0.5f}, 0.9f, 1, 0, {38.4f, 0, 691.2f, 1024}},
        {"turned 90 about its centre", {0, 0}, {0.5f, 0.5f}, 1, 1, 90, {-128, 128, 1024, 768}},
        {"anchor (0, 0) scales about the corner", {0, 0}, {0, 0}, 0.5f, 0.5f, 0, {0, 0, 384, 512}},
    };
    for (const Row& r : rows) {
        auto* layer = scene->addChild(Layer::create());
        EXPECT_EQ(layer->getContentSize(), Size(768, 1024));
        layer->setPosition(r.position);
        layer->setAnchorPoint(r.anchor);
        layer->setScale(r.sx, r.sy);
        layer->setRotation(r.rotation);
        expectRect(layer->getBoundingBox(), r.box, r.name);
    }
}

TEST_F(Nodes, ASpriteOnAScaledLayer) {
    stage().setDesignResolutionSize({768, 1024});
    auto* layer = scene->addChild(Layer::create());
    layer->setScale(0.5f);
    auto* s = layer->addChild(Sprite::create("tooth.png"));
    s->setPosition(384, 512);  // the layer's centre stays where it is
    // (50, 25) is the sprite's own centre, which its default anchor puts at its position. That
    // position is the layer's pivot, so halving the layer leaves it alone. The comparison can be
    // exact because halves of these numbers have no rounding in a float.
    EXPECT_EQ(s->convertToWorldSpace({50, 25}), Vec2(384, 512));
    EXPECT_EQ(layer->convertToNodeSpace({192, 256}), Vec2(0, 0));
}

// A child's point is offset by the child's position, then scaled, turned and moved by the parent.
// For the scaled row, x is 100 + 2 * (10 + 1) = 122. For the turned parent, (10, 0) doubles to
// (20, 0), swings clockwise to (0, -20) and ends at (100, 80).
TEST_F(Nodes, NodeToWorldAndBack) {
    struct Row {
        std::string name;
        Vec2 parentPos;
        float parentScale, parentRotation;
        Vec2 childPos;
        Vec2 local, world;
    };
    const std::vector<Row> rows = {
        {"plain", {100, 100}, 1, 0, {10, 20}, {0, 0}, {110, 120}},
        {"scaled parent", {100, 100}, 2, 0, {10, 20}, {1, 1}, {122, 142}},
        {"turned parent", {100, 100}, 2, 90, {10, 0}, {0, 0}, {100, 80}},
        {"turned parent, offset point", {0, 0}, 1, -90, {0, 0}, {10, 0}, {0, 10}},
    };
    for (const Row& r : rows) {
        auto* parent = scene->addChild(Node::create());
        parent->setPosition(r.parentPos);
        parent->setScale(r.parentScale);
        parent->setRotation(r.parentRotation);
        auto* child = parent->addChild(Node::create());
        child->setPosition(r.childPos);
        const Vec2 world = child->convertToWorldSpace(r.local);
        EXPECT_NEAR(world.x, r.world.x, 1e-3) << r.name;
        EXPECT_NEAR(world.y, r.world.y, 1e-3) << r.name;
        // Feeds in the computed world point, not the table's, so this checks the inverse against
        // the forward conversion itself.
        const Vec2 back = child->convertToNodeSpace(world);
        EXPECT_NEAR(back.x, r.local.x, 1e-3) << r.name;
        EXPECT_NEAR(back.y, r.local.y, 1e-3) << r.name;
    }
}

// Children are drawn by rising z-order, with equal values in the order they were added. The tags
// are the indexes into z, so -1 gives 3 and 6, 0 gives 0, 2 and 5, and 2 gives 1 and 4.
TEST_F(Nodes, LocalZOrderTiesKeepTheOrderOfAddition) {
    auto* parent = scene->addChild(Node::create());
    std::vector<Node*> kids;
    const int z[] = {0, 2, 0, -1, 2, 0, -1};
    for (int i = 0; i < 7; ++i) {
        kids.push_back(parent->addChild(Node::create(), z[i]));
        kids.back()->setTag(i);
    }
    auto order = [&] {
        std::vector<int> tags;
        // The visit includes the parent itself, which has to be left out to compare the children
        // alone.
        parent->visitInDrawOrder([&](Node& n) {
            if (&n != parent) tags.push_back(n.getTag());
        });
        return tags;
    };
    EXPECT_EQ(order(), (std::vector<int>{3, 6, 0, 2, 5, 1, 4}));
    // Setting the same z-order changes nothing; a new z-order puts the node after
    // the siblings that already have it.
    kids[0]->setLocalZOrder(0);
    EXPECT_EQ(order(), (std::vector<int>{3, 6, 0, 2, 5, 1, 4}));
    // Node 4 joins 3 and 6 at z -1 and goes behind them, although it is drawn before the whole z 0
    // group.
    kids[4]->setLocalZOrder(-1);
    EXPECT_EQ(order(), (std::vector<int>{3, 6, 4, 0, 2, 5, 1}));
    kids[0]->setLocalZOrder(2);
    EXPECT_EQ(order(), (std::vector<int>{3, 6, 4, 2, 5, 1, 0}));
    kids[3]->setLocalZOrder(0);
    EXPECT_EQ(order(), (std::vector<int>{6, 4, 2, 5, 3, 1, 0}));
}

// Values just below 255 are the telling ones: storing opacity in a coarser form could merge them
// with full opacity.
TEST_F(Nodes, OpacityIsStoredExactly) {
    auto* s = scene->addChild(Sprite::create("tooth.png"));
    for (int o : {255, 254, 253, 252, 250, 150, 100, 1, 0}) {
        s->setOpacity(static_cast<uint8_t>(o));
        EXPECT_EQ(s->getOpacity(), o);
    }
    auto* layer = scene->addChild(Layer::create());
    layer->setOpacity(254);
    EXPECT_EQ(layer->getOpacity(), 254);
}

// Hiding a parent leaves the child's own flag set; only the look-up through the tree reports it
// hidden. A hidden child also goes on running, so visibility cannot be used to stop its actions or
// timers.
TEST_F(Nodes, TreeLookUpsAndVisibility) {
    auto* parent = scene->addChild(Node::create(), 3, 42);
    auto* child = parent->addChild(Node::create(), 0, "eyes");
    EXPECT_EQ(scene->getChildByTag(42), parent);
    EXPECT_EQ(parent->getChildByName("eyes"), child);
    EXPECT_EQ(parent->getLocalZOrder(), 3);
    EXPECT_EQ(child->getParent(), parent);
    EXPECT_TRUE(child->isVisibleInTree());
    parent->setVisible(false);
    EXPECT_TRUE(child->isVisible());
    EXPECT_FALSE(child->isVisibleInTree());
    EXPECT_TRUE(child->isRunning());
    // After this only the parent is asked, as the raw child pointer may no longer point to a live
    // node.
    parent->removeChild(child);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

// The content size follows the last image or texture rectangle set: the whole image after
// setTexture, then just the 40 x 30 part after setTextureRect.
TEST_F(Nodes, SpritesTakeTheirImagesSize) {
    auto* s = scene->addChild(Sprite::create("tooth.png"));
    EXPECT_EQ(s->getContentSize(), Size(100, 50));
    s->setTexture("big.png");
    EXPECT_EQ(s->getContentSize(), Size(300, 200));
    EXPECT_EQ(s->getImageName(), "big.png");
    s->setTextureRect({10, 10, 40, 30});
    EXPECT_EQ(s->getContentSize(), Size(40, 30));
    s->setPosition(100, 100);
    const Rect before = s->getBoundingBox();
    s->setFlippedX(true);
    s->setFlippedY(true);
    EXPECT_EQ(s->getBoundingBox(), before) << "flipping is for display only";
    // A missing image still yields a usable sprite of size 0 x 0, not a null pointer.
    auto missing = Sprite::create("no such image.png");
    EXPECT_EQ(missing->getContentSize(), Size(0, 0));
}

// The midpoint fixes the edge the bar grows from, and the change rate says which axis shrinks.
// With {1, 0} the height stays 50 while the width follows the percentage, which is held within 0
// to 100.
TEST_F(Nodes, ProgressTimerBar) {
    auto* bar = scene->addChild(ProgressTimer::create(Sprite::create("tooth.png")));
    EXPECT_EQ(bar->getContentSize(), Size(100, 50));
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(50);
    expectRect(bar->visibleRect(), {0, 0, 50, 50}, "half, growing from the left");
    bar->setPercentage(130);
    EXPECT_EQ(bar->getPercentage(), 100);
    bar->setPercentage(-3);
    EXPECT_EQ(bar->getPercentage(), 0);
    // With the midpoint at the right edge, a quarter of 100 is 25 wide and starts at 100 - 25 =
    // 75.
    bar->setMidpoint({1, 0.5f});
    bar->setPercentage(25);
    expectRect(bar->visibleRect(), {75, 0, 25, 50}, "a quarter, growing from the right");
}

}  // namespace

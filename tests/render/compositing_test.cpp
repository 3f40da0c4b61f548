// How draws combine: opacity (own and cascaded), drawing order by local and
// global z, tints, additive blending and the fade to black.
#include "engine/nodes/layer.h"
#include "engine/nodes/sprite.h"
#include "render_fixture.h"

namespace render_test {
namespace {

using engine::LayerColor;
using engine::Sprite;

// Registers three plain 40 x 40 images before each test. Sprites are centred on their position, so
// one at (100, 100) covers 80 to 120 both ways; the sample points below are chosen from such
// ranges.
class CompositingTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        registerSolidImage("white.png", 40, 40, kWhite);
        registerSolidImage("red.png", 40, 40, kRed);
        registerSolidImage("blue.png", 40, 40, kBlue);
    }
    // Adds to the scene unless a parent is given. With a parent, x and y count from the parent's
    // lower-left corner. The added sprite is returned so that a test can go on changing it.
    Sprite* addSprite(const char* image, float x, float y, engine::Node* parent = nullptr) {
        auto s = Sprite::create(image);
        s->setPosition(x, y);
        return (parent ? parent : scene)->addChild(s);
    }
};

TEST_F(CompositingTest, OpacityMultipliesAndCascadesOnlyWhenAsked) {
    addSprite("white.png", 100, 100)->setOpacity(128);
    auto* cascading = addSprite("white.png", 200, 100);
    cascading->setOpacity(128);
    cascading->setCascadeOpacityEnabled(true);
    // The parent covers 180 to 220 across and 80 to 120 up, so this child is centred on (180, 80).
    // The sample at (175, 75) lies outside the parent and shows the child alone: 255 * 128/255 *
    // 128/255 is about 64.
    addSprite("white.png", 0, 0, cascading)->setOpacity(128);  // at the parent's lower-left corner
    auto* plain = addSprite("white.png", 300, 100);
    plain->setOpacity(128);
    addSprite("white.png", 0, 0, plain);
    // A layer is placed by its lower-left corner, not its centre, so this one covers 400 to 440
    // and (420, 420) is its middle.
    scene->addChild(LayerColor::create({0, 0, 255, 128}, 40, 40))->setPosition(400, 400);
    drawFrame();
    EXPECT_COLOUR(at(100, 100), (Color4B{128, 128, 128, 255}));
    EXPECT_COLOUR(at(175, 75), (Color4B{64, 64, 64, 255}));  // the child alone, 128 of 128
    EXPECT_COLOUR(at(275, 75), kWhite);                      // child of a parent without cascade
    EXPECT_COLOUR(at(420, 420), (Color4B{0, 0, 128, 255}));
}

// One ordering to try, with the colour expected where the sprites overlap. PrintTo makes a failing
// case show its name.
struct OrderCase {
    const char* name;
    int redLocalZ, blueLocalZ;
    float redGlobalZ, blueGlobalZ;
    Color4B onTop;
    friend void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }
};

class DrawOrderTest : public CompositingTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(DrawOrderTest, TheRightSpriteEndsOnTop) {
    const OrderCase& c = GetParam();
    // Red is added first; both overlap at (300, 300).
    auto* red = scene->addChild(Sprite::create("red.png"), c.redLocalZ);
    auto* blue = scene->addChild(Sprite::create("blue.png"), c.blueLocalZ);
    // Red covers 280 to 320 across and blue 290 to 330. So x = 300 tests the order, while 285 and
    // 325 each lie under one sprite and prove that both were drawn.
    red->setPosition(300, 300);
    blue->setPosition(310, 300);
    red->setGlobalZOrder(c.redGlobalZ);
    blue->setGlobalZOrder(c.blueGlobalZ);
    drawFrame();
    EXPECT_COLOUR(at(300, 300), c.onTop);
    EXPECT_COLOUR(at(285, 300), kRed);
    EXPECT_COLOUR(at(325, 300), kBlue);
}

// The numbers are red's and blue's local z, then red's and blue's global z. In the third case
// blue's local 5 loses to red's global 2, since local z decides only between equal global values.
// With everything equal, the sprite added later wins. The lambda turns each name into part of the
// test's name, so names must be letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Z, DrawOrderTest,
                         ::testing::Values(OrderCase{"LaterOnTop", 0, 0, 0, 0, kBlue},
                                           OrderCase{"HigherLocalZOnTop", 1, 0, 0, 0, kRed},
                                           OrderCase{"GlobalZBeatsLocalZ", 0, 5, 2, 0, kRed},
                                           OrderCase{"NegativeGlobalZGoesUnder", 0, 0, 0, -1, kRed}),
                         [](const auto& info) { return std::string(info.param.name); });

// The child sets no global z of its own. Blue is added last with global z 0 and would cover the
// child at (335, 335) if the parent's 3 did not reach it.
TEST_F(CompositingTest, GlobalZOfAParentCarriesItsChildren) {
    auto* front = addSprite("red.png", 300, 300);
    addSprite("red.png", 40, 40, front);  // centred on the parent's top right corner, (320, 320)
    front->setGlobalZOrder(3);
    addSprite("blue.png", 325, 325);
    drawFrame();
    EXPECT_COLOUR(at(335, 335), kRed);  // only the child and the blue sprite cover this point
}

// Small images are tinted afresh every draw, large ones through cached copies:
// both must follow a tint that changes from frame to frame.
TEST_F(CompositingTest, TintMultipliesTheImageAndFollowsChanges) {
    registerSolidImage("big-white.png", 128, 128, kWhite);
    registerImage("grey.png", 16, 16, [](int, int) { return Color4B{128, 128, 128, 255}; });
    auto* small = addSprite("white.png", 100, 100);
    auto* big = addSprite("big-white.png", 400, 400);
    auto* grey = addSprite("grey.png", 600, 100);
    small->setColor({255, 0, 0});
    big->setColor({0, 255, 0});
    grey->setColor({0, 0, 255});
    big->setOpacity(128);
    drawFrame();
    EXPECT_COLOUR(at(100, 100), kRed);
    EXPECT_COLOUR(at(400, 400), (Color4B{0, 128, 0, 255}));
    EXPECT_COLOUR(at(600, 100), (Color4B{0, 0, 128, 255}));
    // Only the tints change here. The big sprite keeps its opacity of 128, so yellow over black
    // comes out as (128, 128, 0), and a leftover copy from the first frame would still show green.
    small->setColor({0, 0, 255});
    big->setColor({255, 255, 0});
    drawFrame();
    EXPECT_COLOUR(at(100, 100), kBlue);
    EXPECT_COLOUR(at(400, 400), (Color4B{128, 128, 0, 255}));
}

TEST_F(CompositingTest, AdditiveSpritesAddUpAndSaturate) {
    registerSolidImage("dim-red.png", 40, 40, {100, 0, 0, 255});
    registerImage("half-green.png", 40, 40, [](int, int) { return Color4B{0, 255, 0, 128}; });
    // The two sprites overlap from 300 to 320 across. At 290 there is one layer of red, 100, and
    // at 310 there are two, 200.
    for (float x : {300.0f, 320.0f}) addSprite("dim-red.png", x, 300)->setBlendFunc(engine::BlendFunc::additive());
    // Local z -1 puts this white layer beneath the sprites, whatever the order of adding, so the
    // green is added to a full background and has to stop at 255.
    scene->addChild(LayerColor::create({255, 255, 255, 255}, 100, 100), -1)->setPosition(500, 500);
    addSprite("half-green.png", 500, 500)->setBlendFunc(engine::BlendFunc::additive());
    addSprite("half-green.png", 100, 100)->setBlendFunc(engine::BlendFunc::additive());
    drawFrame();
    EXPECT_COLOUR(at(290, 300), (Color4B{100, 0, 0, 255}));
    EXPECT_COLOUR(at(310, 300), (Color4B{200, 0, 0, 255}));
    EXPECT_COLOUR(at(510, 510), kWhite);                      // already at full brightness
    EXPECT_COLOUR(at(100, 100), (Color4B{0, 128, 0, 255}));  // source alpha scales what is added
}

struct FadeCase {
    float fade;
    uint8_t expected;
    friend void PrintTo(const FadeCase& c, std::ostream* os) { *os << "fade " << c.fade; }
};

class FadeTest : public CompositingTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(FadeTest, FadeDarkensEverythingByItsAmount) {
    scene->addChild(LayerColor::create({255, 255, 255, 255}));
    // The steps are run by hand so that the fade can be set after the director has filled the list
    // and before the renderer draws it.
    engine::director().mainLoop();
    engine::director().render(list);
    list.fadeToBlack = GetParam().fade;
    renderer->render(list);
    const uint8_t v = GetParam().expected;
    // The middle of the picture and the centres of two opposite corner pixels, so a fade that
    // missed the edges would be noticed.
    for (auto [x, y] : {std::pair{0.5f, 0.5f}, std::pair{384.0f, 512.0f}, std::pair{767.5f, 1023.5f}})
        EXPECT_COLOUR(at(x, y), (Color4B{v, v, v, 255}));
}

// White is scaled by one minus the fade: 0 leaves 255, 0.5 gives 127.5, expected as 128, and 1
// gives black.
INSTANTIATE_TEST_SUITE_P(Amounts, FadeTest,
                         ::testing::Values(FadeCase{0.0f, 255}, FadeCase{0.5f, 128}, FadeCase{1.0f, 0}));

}  // namespace
}  // namespace render_test

// Values of each action at sample times, one table per action. The frame
// interval is set to 1/8 s so that sample times are exact binary fractions.
#include <functional>
#include <string>
#include <vector>

#include "core_support.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/nodes/progress_timer.h"
#include "engine/nodes/sprite.h"

using namespace engine;
using core_test::EngineTest;

namespace {

// Checks what actions do to a node by stepping the real main loop and reading the node back
// between frames. The table-driven tests list a starting state, an action factory, a probe and
// samples per case and hand each case to run, which starts a scene, runs the action on a new node
// and compares the readings. Other tests step frames by hand, where the order within a frame, a
// removed node or a changed image matters. The engine is shared state, so the table loops reset it
// before each case. The frame animation tests also need image files, which their fixture creates
// first.
struct Sample {
    float time;                  // seconds after the action was run
    std::vector<float> values;   // what the probe reads then
};

// One row of a table. It keeps a factory instead of a finished action because runAction takes
// ownership, and a unique_ptr could not be copied out of the initializer list that fills the
// vector.
struct ActionCase {
    std::string name;
    // May be null, in which case the node keeps the state addNode gave it.
    std::function<void(Node&)> prepare;                    // the node's state before the action
    std::function<std::unique_ptr<Action>()> make;
    std::function<std::vector<float>(const Node&)> probe;
    std::vector<Sample> samples;
};

// The probes return their numbers in the order the tables list them, and the count has to match
// the length of each sample's values.
std::vector<float> position(const Node& n) { return {n.getPositionX(), n.getPositionY()}; }
std::vector<float> scaleXY(const Node& n) { return {n.getScaleX(), n.getScaleY()}; }
std::vector<float> rotation(const Node& n) { return {n.getRotation()}; }
std::vector<float> rotationX(const Node& n) { return {n.getRotationX3D()}; }
// Opacity is held in whole steps, so the tables give rounded whole numbers for it, not the exact
// interpolated value.
std::vector<float> opacity(const Node& n) { return {static_cast<float>(n.getOpacity())}; }
std::vector<float> colour(const Node& n) {
    const Color3B c = n.getColor();
    return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b)};
}

class ActionValues : public EngineTest {
protected:
    // Samples must be in ascending time, because now only moves forward and the scene is never
    // rewound. A sample at 0 steps no frame and so reads the node right after runAction. A failed
    // ASSERT leaves only this call, so the caller's loop still goes on to its next case.
    void run(const ActionCase& c) {
        // Puts the case's name into each failure message below, since all rows of a table share
        // the same assertion lines.
        SCOPED_TRACE(c.name);
        stage().setAnimationInterval(0.125f);
        Scene* scene = startScene();
        Node* node = addNode(scene);
        if (c.prepare) c.prepare(*node);
        node->runAction(c.make());
        float now = 0;
        for (const Sample& s : c.samples) {
            // Steps whole frames until the sample time is reached: for 0.5 s that is four frames
            // of 0.125 s. The small margin keeps a rounding difference from adding a frame.
            while (now < s.time - 1e-6f) {
                stage().mainLoop();
                now += 0.125f;
            }
            const std::vector<float> got = c.probe(*node);
            // Has to stop here on a mismatch, because the loop below indexes the expected values
            // by the size of what was read.
            ASSERT_EQ(got.size(), s.values.size());
            for (size_t i = 0; i < got.size(); ++i)
                EXPECT_NEAR(got[i], s.values[i], 1e-3f) << "at " << s.time << " s, value " << i;
        }
    }
};

TEST_F(ActionValues, MoveToAndMoveBy) {
    // Positions are linear in time from wherever the node stands when the action starts. From (40,
    // -20) to the origin in 0.5 s, the sample at 0.125 s is a quarter of the way: (30, -15). The
    // sample at 1.5 s checks that a finished move leaves the node at its end. A zero-length move
    // must reach its full offset in the first frame, without dividing by its duration.
    const std::vector<ActionCase> cases = {
        {"move-to (100, 200) from the origin", nullptr, [] { return MoveTo::create(1.0f, {100, 200}); }, position,
         {{0, {0, 0}}, {0.25f, {25, 50}}, {0.5f, {50, 100}}, {0.75f, {75, 150}}, {1.0f, {100, 200}}, {1.5f, {100, 200}}}},
        {"move-to from (40, -20)", [](Node& n) { n.setPosition(40, -20); },
         [] { return MoveTo::create(0.5f, {0, 0}); }, position,
         {{0.125f, {30, -15}}, {0.25f, {20, -10}}, {0.5f, {0, 0}}}},
        {"move-by (-40, 80) from (10, 10)", [](Node& n) { n.setPosition(10, 10); },
         [] { return MoveBy::create(1.0f, {-40, 80}); }, position,
         {{0.25f, {0, 30}}, {0.5f, {-10, 50}}, {0.75f, {-20, 70}}, {1.0f, {-30, 90}}}},
        {"move-by of zero length ends at once", nullptr, [] { return MoveBy::create(0.0f, {5, 6}); }, position,
         {{0.125f, {5, 6}}, {0.25f, {5, 6}}}},
    };
    for (const auto& c : cases) {
        // Must come before run, which sets the frame interval and starts a scene for the case; the
        // reset keeps the previous case's nodes and actions out of this one.
        Engine::reset();
        run(c);
    }
}

TEST_F(ActionValues, ScaleTo) {
    // Each axis is interpolated on its own: from 1 to 0.5, y is 0.875 after a quarter. Scale-to
    // names the end value, while scale-by multiplies the starting one, so 2 from 1.5 ends at 3 and
    // passes 2.25 halfway.
    const std::vector<ActionCase> cases = {
        {"uniform scale-to 3", nullptr, [] { return ScaleTo::create(1.0f, 3.0f); }, scaleXY,
         {{0.25f, {1.5f, 1.5f}}, {0.5f, {2, 2}}, {0.75f, {2.5f, 2.5f}}, {1.0f, {3, 3}}}},
        {"scale-to x 2, y 0.5", nullptr, [] { return ScaleTo::create(1.0f, 2.0f, 0.5f); }, scaleXY,
         {{0.25f, {1.25f, 0.875f}}, {0.5f, {1.5f, 0.75f}}, {1.0f, {2, 0.5f}}}},
        {"scale-to from (0, 4)", [](Node& n) { n.setScale(0, 4); }, [] { return ScaleTo::create(0.5f, 1.0f, 1.0f); },
         scaleXY, {{0.25f, {0.5f, 2.5f}}, {0.5f, {1, 1}}}},
        {"scale-by 2 from 1.5", [](Node& n) { n.setScale(1.5f); }, [] { return ScaleBy::create(1.0f, 2.0f, 2.0f); },
         scaleXY, {{0.5f, {2.25f, 2.25f}}, {1.0f, {3, 3}}}},
    };
    for (const auto& c : cases) {
        Engine::reset();
        run(c);
    }
}

TEST_F(ActionValues, RotateToAndRotateBy) {
    // Rotate-to takes the shorter direction, and the angle is not wrapped afterwards: 270 from 0
    // ends at -90, and 10 from 350 ends at 370, not at 10. Rotate-by adds exactly the angle given,
    // so 360 from 30 is a whole turn that ends at 390.
    const std::vector<ActionCase> cases = {
        {"rotate-to 90", nullptr, [] { return RotateTo::create(1.0f, 90); }, rotation,
         {{0.25f, {22.5f}}, {0.5f, {45}}, {0.75f, {67.5f}}, {1.0f, {90}}}},
        {"rotate-to 270 goes the short way", nullptr, [] { return RotateTo::create(1.0f, 270); }, rotation,
         {{0.25f, {-22.5f}}, {0.5f, {-45}}, {1.0f, {-90}}}},
        {"rotate-to 10 from 350 turns 20 degrees", [](Node& n) { n.setRotation(350); },
         [] { return RotateTo::create(1.0f, 10); }, rotation, {{0.5f, {360}}, {1.0f, {370}}}},
        {"rotate-to 720 from 0 (full turns are no turn)", nullptr, [] { return RotateTo::create(0.5f, 720); },
         rotation, {{0.25f, {180}}, {0.5f, {360}}}},
        {"rotate-by 360 from 30", [](Node& n) { n.setRotation(30); }, [] { return RotateBy::create(1.0f, 360); },
         rotation, {{0.25f, {120}}, {0.5f, {210}}, {0.75f, {300}}, {1.0f, {390}}}},
        {"rotate-by -90", nullptr, [] { return RotateBy::create(0.5f, -90); }, rotation,
         {{0.25f, {-45}}, {0.5f, {-90}}}},
        {"rotate about x by 180", nullptr, [] { return RotateBy3DX::create(1.0f, 180); }, rotationX,
         {{0.25f, {45}}, {0.5f, {90}}, {0.75f, {135}}, {1.0f, {180}}}},
    };
    for (const auto& c : cases) {
        Engine::reset();
        run(c);
    }
}

TEST_F(ActionValues, RotateAboutXDoesNotChangeHitBoxes) {
    Scene* scene = startScene();
    Node* node = addNode(scene);
    node->setContentSize({100, 50});
    node->setPosition(10, 20);
    // Taken before the action so that the comparison at the end can be exact; a turn about x must
    // leave each number of the box untouched.
    const Rect before = node->getBoundingBox();
    node->runAction(RotateBy3DX::create(0.5f, 90));
    // No interval is set here: 15 frames at sixty a second are 0.25 s, half of the action, hence
    // 45 degrees. Halfway through, the turn is well under way and a changed box would show.
    frames(15);
    EXPECT_NEAR(node->getRotationX3D(), 45, 1e-3);
    EXPECT_EQ(node->getBoundingBox(), before);
}

TEST_F(ActionValues, JumpToAndJumpBy) {
    // The hop is added to the straight path. Four jumps in 1 s take 0.25 s each, so at 0.125 s the
    // first is at its top: x is 100 - 12.5 = 87.5 and y is 100 + 10 = 110. With jump-to (40, 40)
    // and height 20, y at 0.25 s is 10 from the path plus 15 from the hop. The hop is 0 at the end
    // of each jump, so the node lands exactly on its target.
    const std::vector<ActionCase> cases = {
        // hop = height * 4 * f * (1 - f), f the fraction of the current jump
        {"jump-by (100, 0), height 50, one jump", nullptr, [] { return JumpBy::create(1.0f, {100, 0}, 50, 1); },
         position, {{0.25f, {25, 37.5f}}, {0.5f, {50, 50}}, {0.75f, {75, 37.5f}}, {1.0f, {100, 0}}}},
        {"jump-by (0, 0), height 50, two jumps", nullptr, [] { return JumpBy::create(1.0f, {0, 0}, 50, 2); },
         position,
         {{0.125f, {0, 37.5f}}, {0.25f, {0, 50}}, {0.5f, {0, 0}}, {0.75f, {0, 50}}, {1.0f, {0, 0}}}},
        {"jump-to (40, 40), height 20 from the origin", nullptr, [] { return JumpTo::create(1.0f, {40, 40}, 20, 1); },
         position, {{0.25f, {10, 25}}, {0.5f, {20, 40}}, {0.75f, {30, 45}}, {1.0f, {40, 40}}}},
        {"jump-to from (100, 100) to (0, 100), height 10, 4 jumps", [](Node& n) { n.setPosition(100, 100); },
         [] { return JumpTo::create(1.0f, {0, 100}, 10, 4); }, position,
         {{0.125f, {87.5f, 110}}, {0.25f, {75, 100}}, {1.0f, {0, 100}}}},
    };
    for (const auto& c : cases) {
        Engine::reset();
        run(c);
    }
}

TEST_F(ActionValues, FadeAndTint) {
    // Values are rounded to the nearest step, not cut off: fading in, 255 * 0.25 = 63.75 gives 64,
    // and halfway 127.5 gives 128. In the tint, green goes from 255 to 100, so a quarter of the
    // way is 216.25, read as 216.
    const std::vector<ActionCase> cases = {
        {"fade-to 55 from 255", nullptr, [] { return FadeTo::create(1.0f, 55); }, opacity,
         {{0.25f, {205}}, {0.5f, {155}}, {0.75f, {105}}, {1.0f, {55}}}},
        {"fade-in from 0 (rounded to the nearest step)", [](Node& n) { n.setOpacity(0); },
         [] { return FadeIn::create(1.0f); }, opacity, {{0.25f, {64}}, {0.5f, {128}}, {0.75f, {191}}, {1.0f, {255}}}},
        {"fade-out from 255", nullptr, [] { return FadeOut::create(1.0f); }, opacity,
         {{0.25f, {191}}, {0.5f, {128}}, {0.75f, {64}}, {1.0f, {0}}}},
        {"fade-out from 150", [](Node& n) { n.setOpacity(150); }, [] { return FadeOut::create(0.5f); }, opacity,
         {{0.25f, {75}}, {0.5f, {0}}}},
        {"fade-to 254 from 100", [](Node& n) { n.setOpacity(100); }, [] { return FadeTo::create(0.5f, 254); },
         opacity, {{0.25f, {177}}, {0.5f, {254}}}},
        {"tint-to (0, 100, 255) from white", nullptr, [] { return TintTo::create(1.0f, {0, 100, 255}); }, colour,
         {{0.25f, {191, 216, 255}}, {0.5f, {128, 178, 255}}, {0.75f, {64, 139, 255}}, {1.0f, {0, 100, 255}}}},
    };
    for (const auto& c : cases) {
        Engine::reset();
        run(c);
    }
}

TEST_F(ActionValues, ProgressFromTo) {
    stage().setAnimationInterval(0.125f);
    Scene* scene = startScene();
    // The start field is the bar's percentage before the action runs. It differs from the from
    // field in some rows, to show that the action begins at its own value and ignores the bar's.
    struct Row {
        float from, to, start;
        std::vector<std::pair<int, float>> frames;  // frame number -> percentage
    };
    const std::vector<Row> rows = {
        {20, 80, 0, {{2, 35}, {4, 50}, {6, 65}, {8, 80}, {9, 80}}},
        {100, 0, 50, {{1, 87.5f}, {4, 50}, {8, 0}}},
        {0, 150, 0, {{4, 75}, {8, 100}}},  // kept within 0..100
    };
    // The rows share one scene, but each gets its own bar and counts frames from 0 again. With 1/8
    // s frames, frame 2 is 0.25 s, so 20 to 80 reads 20 + 60 * 0.25 = 35.
    for (const Row& r : rows) {
        auto* bar = scene->addChild(ProgressTimer::create(Sprite::create()));
        bar->setPercentage(r.start);
        bar->runAction(ProgressFromTo::create(1.0f, r.from, r.to));
        int frame = 0;
        for (auto [f, expected] : r.frames) {
            while (frame < f) {
                stage().mainLoop();
                ++frame;
            }
            EXPECT_NEAR(bar->getPercentage(), expected, 1e-3) << r.from << " to " << r.to << " at frame " << f;
        }
    }
    // Unlike the rows above, ProgressTo has no starting value of its own and begins at the bar's
    // 10; after four frames it is halfway to 90, at 50.
    auto* bar = scene->addChild(ProgressTimer::create(Sprite::create()));
    bar->setPercentage(10);
    bar->runAction(ProgressTo::create(1.0f, 90));
    frames(4);
    EXPECT_NEAR(bar->getPercentage(), 50, 1e-3);
    frames(4);
    EXPECT_NEAR(bar->getPercentage(), 90, 1e-3);
}

TEST_F(ActionValues, InstantActions) {
    Scene* scene = startScene();
    auto* sprite = scene->addChild(Sprite::create());
    sprite->runAction(Sequence::create(Hide::create(), FlipX::create(true), FlipY::create(true), Place::create({7, 8})));
    // Running the sequence changes nothing yet; its instant actions take effect in the next frame,
    // all four of them in that single frame.
    EXPECT_TRUE(sprite->isVisible());
    frames(1);
    EXPECT_FALSE(sprite->isVisible());
    EXPECT_TRUE(sprite->isFlippedX());
    EXPECT_TRUE(sprite->isFlippedY());
    EXPECT_EQ(sprite->getPosition(), Vec2(7, 8));
    sprite->runAction(Sequence::create(Show::create(), FlipX::create(false)));
    frames(1);
    EXPECT_TRUE(sprite->isVisible());
    EXPECT_FALSE(sprite->isFlippedX());
}

TEST_F(ActionValues, RemoveSelfRemovesItsNode) {
    Scene* scene = startScene();
    Node* node = addNode(scene);
    // A weak pointer, so that the test can see the node destroyed without keeping it alive. The
    // raw node pointer must not be used once the third frame has run.
    std::weak_ptr<Node> watch = node->shared_from_this();
    int after = 0;
    node->runAction(Sequence::create(DelayTime::create(0.05f), RemoveSelf::create(), CallFunc::create([&] { ++after; })));
    // The delay of 0.05 s is three frames at sixty a second, so the node is still there after two
    // and gone after the third.
    frames(2);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    frames(1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(after, 0) << "the removal stops the node's actions at once";
}

// --- frame animation --------------------------------------------------------------

class FrameAnimation : public EngineTest {
protected:
    // The base is set up first. Each image has a size of its own, so a content size in a test
    // tells which image is shown.
    void SetUp() override {
        EngineTest::SetUp();
        m_assets = std::make_unique<core_test::TempAssets>();
        m_assets->image("base.png", 10, 10);
        m_assets->image("a.png", 20, 21);
        m_assets->image("b.png", 30, 31);
        m_assets->image("c.png", 40, 41);
        m_assets->image("d.png", 50, 51);
    }
    // Undoes SetUp in reverse order: the assets go while the engine still stands.
    void TearDown() override {
        m_assets.reset();
        EngineTest::TearDown();
    }
    // Held by pointer so that it can be created after the base's SetUp and destroyed before its
    // TearDown.
    std::unique_ptr<core_test::TempAssets> m_assets;
};

TEST_F(FrameAnimation, ShowsEachFrameForItsDelayAndTakesItsSize) {
    stage().setAnimationInterval(0.125f);
    Scene* scene = startScene();
    auto* sprite = scene->addChild(Sprite::create("base.png"));
    EXPECT_EQ(sprite->getContentSize(), Size(10, 10));
    sprite->runAction(Animate::create({"a.png", "b.png", "c.png", "d.png"}, 0.25f));
    struct Row {
        float time;
        const char* image;
        Size size;
    };
    // A frame's delay ends exactly on its boundary: at 0.25 s the second image already shows, not
    // the first. The last image stays when the animation ends at 1 s, which the row at 1.25 s
    // checks.
    const std::vector<Row> rows = {
        {0.125f, "a.png", {20, 21}}, {0.25f, "b.png", {30, 31}}, {0.375f, "b.png", {30, 31}},
        {0.5f, "c.png", {40, 41}},   {0.625f, "c.png", {40, 41}}, {0.75f, "d.png", {50, 51}},
        {0.875f, "d.png", {50, 51}}, {1.0f, "d.png", {50, 51}},  {1.25f, "d.png", {50, 51}},
    };
    float now = 0;
    for (const Row& r : rows) {
        while (now < r.time - 1e-6f) {
            stage().mainLoop();
            now += 0.125f;
        }
        EXPECT_EQ(sprite->getImageName(), r.image) << "at " << r.time;
        EXPECT_EQ(sprite->getContentSize(), r.size) << "at " << r.time;
    }
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(FrameAnimation, RestoresTheOriginalImageWhenAsked) {
    stage().setAnimationInterval(0.125f);
    Scene* scene = startScene();
    auto* sprite = scene->addChild(Sprite::create("base.png"));
    sprite->runAction(Animate::create({"c.png", "d.png"}, 0.25f, true));
    // Two images of 0.25 s on 1/8 s frames: one frame is inside the first image, three are inside
    // the second, and the fourth reaches 0.5 s, where the original comes back.
    frames(1);
    EXPECT_EQ(sprite->getImageName(), "c.png");
    frames(2);
    EXPECT_EQ(sprite->getImageName(), "d.png");
    frames(1);
    EXPECT_EQ(sprite->getImageName(), "base.png");
    EXPECT_EQ(sprite->getContentSize(), Size(10, 10));
    // Stopped early it restores too.
    sprite->runAction(Animate::create({"c.png", "d.png"}, 0.25f, true));
    frames(1);
    EXPECT_EQ(sprite->getImageName(), "c.png");
    // The restore must happen inside the stop call, since no frame is stepped before the image is
    // read.
    sprite->stopAllActions();
    EXPECT_EQ(sprite->getImageName(), "base.png");
}

TEST_F(FrameAnimation, PerFrameDelayAtSixtyFramesASecond) {
    // The game's injection: five frames at 0.3 s each (1.5 s in all).
    Scene* scene = startScene();
    auto* sprite = scene->addChild(Sprite::create("base.png"));
    sprite->runAction(Animate::create({"a.png", "b.png", "c.png", "d.png", "base.png"}, 0.3f));
    const char* expected[] = {"a.png", "b.png", "c.png", "d.png", "base.png"};
    // Frame 17 still shows the first image and frame 18 the second. Frame 90 would give index 5,
    // past the array's end, so the index is held at 4, the image that stays.
    for (int frame = 1; frame <= 90; ++frame) {
        stage().mainLoop();
        // Frame i shows from i * 0.3 s: at frame f (f/60 s) that is frame floor(f / 18).
        const int index = std::min(frame / 18, 4);
        EXPECT_EQ(sprite->getImageName(), expected[index]) << "frame " << frame;
    }
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

}  // namespace

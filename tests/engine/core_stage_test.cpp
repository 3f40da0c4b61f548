// The stage: replacing the scene at once or through a fade, a scene prepared
// ahead, input during the fade, pausing, stopping the frame loop, ending, and
// the design resolution.
#include <string>
#include <vector>

#include "core_support.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/nodes/layer.h"

using namespace engine;
using core_test::EngineTest;

namespace {

/// Counts how often it enters the stage.
struct EnterCounter : Node {
    int entered = 0;
    void onEnter() override {
        Node::onEnter();
        ++entered;
    }
};

// Logs each stage operation with the number of the frame it happened in, such as "input-off @1",
// so a test can compare both the order and the timing in one go.
struct Recorder : StageObserver {
    // Points at the fixture's counter rather than holding a copy, so each entry reads the current
    // frame. It must be set before the first operation arrives, as onEngineOp reads through it
    // unchecked.
    int* frame = nullptr;
    std::vector<std::string> ops;
    void onEngineOp(const char* op) override { ops.push_back(std::string(op) + " @" + std::to_string(*frame)); }
};

// Fixture with a red scene already running and a recorder attached. Tests advance time through
// step() and then look at the stage, the draw list or the recorded operations.
class Stage : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The counter is hooked up before the observer is registered, because the recorder reads
        // through this pointer on its first call.
        recorder.frame = &frame;
        stage().setObserver(&recorder);
        first = startScene();
        first->addChild(LayerColor::create({255, 0, 0, 255}));
    }
    void TearDown() override {
        // The stage holds the bare address of a fixture member, so it is detached before the base
        // class resets the engine.
        stage().setObserver(nullptr);
        EngineTest::TearDown();
    }
    // Runs n frames of 1/60 s each. The counter goes up before the loop runs, so an operation
    // reported during the first step is logged as @1. It counts calls even while the stage is
    // stopped.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            stage().mainLoop();
        }
    }
    /// Colour of the first thing drawn, and the black over it.
    std::pair<Color4B, float> drawn() {
        DrawList list;
        stage().render(list);
        // With nothing drawn the colour is all zero, alpha included, which differs from the opaque
        // layers used here. A test can therefore tell "nothing drawn" from a real colour.
        return {list.commands.empty() ? Color4B{0, 0, 0, 0} : list.commands.front().color, list.fadeToBlack};
    }
    Recorder recorder;
    // Not an owner: the stage keeps this scene alive, so the pointer may only be used until the
    // scene has been replaced.
    Scene* first = nullptr;
    // The frame run by startScene() is not counted, so the first step() of a test is frame 1.
    int frame = 0;
};

TEST_F(Stage, ReplaceAtOnceTakesEffectAtTheNextFrame) {
    Node* old = addNode(first);
    // A weak pointer sees the node die without keeping it alive. The action started below is still
    // under way at the change, so this also shows that a running action does not hold on to its
    // target.
    std::weak_ptr<Node> watch = old->shared_from_this();
    old->runAction(MoveBy::create(1, {60, 0}));
    auto next = Scene::create();
    Scene* nextRaw = next.get();
    stage().replaceScene(next);
    // The call only notes the change. Until the next frame the old scene is still the running one,
    // so code that asks for a change can go on using its own scene.
    EXPECT_EQ(stage().getRunningScene(), first);
    EXPECT_TRUE(first->isRunning());
    step();
    EXPECT_EQ(stage().getRunningScene(), nextRaw);
    EXPECT_TRUE(nextRaw->isRunning());
    EXPECT_TRUE(watch.expired()) << "nothing of the old scene survives";
    EXPECT_TRUE(recorder.ops.empty()) << "no input switching without a fade";
}

TEST_F(Stage, FadeRunsBothScenesAndSwitchesInputOffForItsWholeLength) {
    Node* oldNode = addNode(first);
    oldNode->runAction(MoveBy::create(2, {120, 0}));
    auto next = Scene::create();
    Scene* nextRaw = next.get();
    next->addChild(LayerColor::create({0, 0, 255, 255}));
    Node* lock = addNode(next.get());
    lock->runAction(DelayTime::create(1.5f));  // the new scene's intro lock
    int oldTimer = 0;
    first->schedule([&](float) { ++oldTimer; }, "t", 0.0f);
    stage().replaceSceneWithFade(next, 1.0f);

    // One second is 60 frames: black rises over the first 30 and falls over the last 30. At frame
    // 15 it is 15/30 = 0.5, at frame 30 it is 1 with the new scene already underneath, and at
    // frame 45 it is 1 - 15/30 = 0.5 again.
    for (int f = 1; f <= 60; ++f) {
        step();
        const auto [colour, black] = drawn();
        if (f < 30) {
            EXPECT_EQ(colour.r, 255) << "the old scene is shown in the first half, frame " << f;
            EXPECT_NEAR(black, f / 30.0f, 1e-4) << "frame " << f;
        } else if (f < 60) {
            EXPECT_EQ(colour.b, 255) << "the new scene is shown in the second half, frame " << f;
            EXPECT_NEAR(black, 1.0f - (f - 30) / 30.0f, 1e-4) << "frame " << f;
        }
        // Frame 60 is left out because the change completes in it: input is back on, and first may
        // no longer be used since the stage has let go of the old scene.
        if (f < 60) {
            EXPECT_FALSE(events().isEnabled()) << "frame " << f;
            EXPECT_TRUE(stage().isInTransition());
            EXPECT_TRUE(first->isRunning()) << "the old scene keeps running, frame " << f;
            EXPECT_TRUE(nextRaw->isRunning()) << "the new one runs from the start of the fade, frame " << f;
        }
    }
    EXPECT_TRUE(events().isEnabled());
    EXPECT_FALSE(stage().isInTransition());
    EXPECT_EQ(stage().getRunningScene(), nextRaw);
    EXPECT_EQ(drawn().second, 0.0f);
    EXPECT_EQ(recorder.ops, (std::vector<std::string>{"input-off @1", "input-on @60"}));
    EXPECT_EQ(oldTimer, 60) << "the old scene's timers ran through the fade";
    // The new scene's 1.5 s lock started with the fade.
    EXPECT_EQ(lock->getNumberOfRunningActions(), 1u);
    // The lock lasts 90 frames and 60 of them passed during the fade. After 29 more it has run 89
    // and still holds; the next frame is the 90th and ends it. Had it started only after the fade,
    // it would hold until frame 150.
    step(29);
    EXPECT_EQ(lock->getNumberOfRunningActions(), 1u);
    step();
    EXPECT_EQ(lock->getNumberOfRunningActions(), 0u);
}

TEST_F(Stage, InputIsOffDuringTheFade) {
    int heard = 0;
    auto next = Scene::create();
    Node* target = addNode(next.get());
    auto l = std::make_shared<TouchListener>();
    l->onTouchBegan = [&](Touch&) {
        ++heard;
        // Refusing the touch means the Ended sent below has no claimer to reach, so heard counts
        // nothing but Began calls.
        return false;
    };
    events().addTouchListener(l, target);
    stage().replaceSceneWithFade(next, 1.0f);
    for (int f = 1; f <= 60; ++f) {
        step();
        // The touch is aimed at the incoming scene while there is one, because that is where the
        // listener's node lives. Sent to the old scene it might go unheard for that reason alone,
        // and the test would say nothing about the switch.
        events().dispatchTouch(stage().getIncomingScene() ? stage().getIncomingScene() : stage().getRunningScene(),
                               TouchPhase::Began, 0, {1, 1}, 1024);
        events().dispatchTouch(stage().getRunningScene(), TouchPhase::Ended, 0, {1, 1}, 1024);
    }
    EXPECT_EQ(heard, 1) << "only the touch after the last frame of the fade is heard";
}

TEST_F(Stage, ACallbackStartsAFade) {
    Node* node = addNode(first);
    auto next = Scene::create();
    Scene* nextRaw = next.get();
    node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] {
                                         stage().replaceSceneWithFade(next, 1.0f);
                                     })));
    // The delay of 0.5 s takes 30 frames, yet no transition shows after them. The fade's first
    // frame is the one after, so a change asked for by an action does not disturb the frame in
    // progress.
    step(30);
    EXPECT_FALSE(stage().isInTransition());
    step();
    EXPECT_TRUE(stage().isInTransition());
    // Frame 31 was already the first of the fade's 60, so 59 more bring it to its end at frame 90.
    step(59);
    EXPECT_EQ(stage().getRunningScene(), nextRaw);
    EXPECT_EQ(recorder.ops, (std::vector<std::string>{"input-off @31", "input-on @90"}));
}

TEST_F(Stage, PauseHoldsActionsAndTimersButNotInputOrDrawing) {
    Node* node = addNode(first);
    node->runAction(MoveBy::create(1, {60, 0}));
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, "t", 0.0f);
    int touches = 0;
    auto l = std::make_shared<TouchListener>();
    l->onTouchBegan = [&](Touch&) {
        ++touches;
        return false;
    };
    events().addTouchListener(l, node);
    step(30);
    stage().pause();
    EXPECT_TRUE(stage().isPaused());
    // If paused time were merely saved up, these 100 frames would carry the move to its end at 60.
    // It must stay at 30, halfway through its 60 frames.
    step(100);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    EXPECT_EQ(ticks, 30);
    // Touches are dispatched directly rather than by the frame loop, and a paused stage still
    // delivers them. A popup shown during a pause depends on that.
    events().dispatchTouch(first, TouchPhase::Began, 0, {1, 1}, 1024);
    EXPECT_EQ(touches, 1);
    EXPECT_FALSE(drawn().first == (Color4B{0, 0, 0, 0})) << "drawing goes on";
    // Actions run while paused (the exit popup's) wait too, then start on resume.
    Node* popup = addNode(first);
    popup->runAction(MoveBy::create(0.5f, {10, 0}));
    step(10);
    EXPECT_EQ(popup->getPositionX(), 0);
    stage().resume();
    // Both moves end here: the first had 30 of its 60 frames left, and the popup's 0.5 s is 30
    // frames counted from the resume. Its 10 paused frames count for nothing.
    step(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60);
    EXPECT_FLOAT_EQ(popup->getPositionX(), 10);
    EXPECT_EQ(ticks, 60);
    EXPECT_EQ(recorder.ops, (std::vector<std::string>{"pause @30", "resume @140"}));
}

TEST_F(Stage, StoppingTheFrameLoopMeansNoFramesAndNoTimeJump) {
    Node* node = addNode(first);
    node->runAction(MoveBy::create(1, {60, 0}));
    step(30);
    // Compared relatively, since the set-up has already run a frame of its own.
    const uint64_t framesBefore = stage().frames();
    const double timeBefore = stage().time();
    stage().stopAnimation();
    EXPECT_FALSE(stage().isAnimating());
    // The fixture's counter still goes up by 500 here, which is why the restart is logged as @530
    // although the stage itself saw no frame.
    step(500);
    EXPECT_EQ(stage().frames(), framesBefore);
    EXPECT_EQ(stage().time(), timeBefore);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    stage().startAnimation();
    step();
    EXPECT_EQ(stage().frames(), framesBefore + 1);
    EXPECT_NEAR(stage().time(), timeBefore + 1.0 / 60.0, 1e-6);
    EXPECT_NEAR(node->getPositionX(), 31, 1e-3) << "one frame's worth, not the time spent away";
    EXPECT_EQ(recorder.ops, (std::vector<std::string>{"stop-loop @30", "start-loop @530"}));
}

TEST_F(Stage, EndStopsEverything) {
    Node* node = addNode(first);
    node->runAction(MoveBy::create(1, {60, 0}));
    stage().end();
    EXPECT_TRUE(stage().hasEnded());
    step(10);
    EXPECT_EQ(node->getPositionX(), 0);
    // Ending twice is allowed and reports nothing more: the log below holds a single quit, stamped
    // @0 because no step had run when it came.
    stage().end();
    EXPECT_EQ(recorder.ops, (std::vector<std::string>{"quit @0"}));
}

TEST_F(Stage, DesignResolutionWithExactFit) {
    stage().setFrameSize({1080, 2340});
    EXPECT_EQ(stage().getWinSize(), Size(1080, 2340));
    // The design size replaces the frame size as it is, although the shapes differ (768/1024 =
    // 0.75 against 1080/2340, about 0.46). Nodes laid out afterwards see only the design size.
    stage().setDesignResolutionSize({768, 1024});
    EXPECT_EQ(stage().getWinSize(), Size(768, 1024));
    auto layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(768, 1024));
}

TEST_F(Stage, ANewChangeCutsARunningFadeShort) {
    auto second = Scene::create();
    auto third = Scene::create();
    Scene* secondRaw = second.get();
    Scene* thirdRaw = third.get();
    stage().replaceSceneWithFade(second, 1.0f);
    // Ten of the 60 frames leave the fade in its first half, with input off and two scenes
    // running. The plain change must undo both, or input would stay off for good.
    step(10);
    stage().replaceScene(third);
    step();
    EXPECT_EQ(stage().getRunningScene(), thirdRaw);
    EXPECT_FALSE(stage().isInTransition());
    EXPECT_TRUE(events().isEnabled());
    (void)secondRaw;
}

/// A scene prepared ahead of its change, with an action, a timer and an enter counter.
struct Prepared {
    std::shared_ptr<Scene> scene = Scene::create();
    EnterCounter* counter = nullptr;
    Node* mover = nullptr;
    int fired = 0;
    Prepared() {
        scene->addChild(LayerColor::create({0, 0, 255, 255}));
        auto c = std::make_shared<EnterCounter>();
        // Taken before the move below empties c. The scene owns the node, so this pointer and
        // mover, which names the same node, last only as long as the scene.
        counter = c.get();
        scene->addChild(std::move(c));
        mover = counter;
        mover->runAction(MoveBy::create(1, {60, 0}));
        // The timer captures this, so a Prepared must stay where it was built and outlive the
        // scene's running time. Action and timer are both attached before the node is on the
        // stage, so they have to wait.
        mover->schedule([this](float) { ++fired; }, "t", 0.0f);
    }
};

TEST_F(Stage, APreparedSceneIsDrawnAheadButWaitsUntilItRunsAndIsEnteredOnce) {
    Prepared next;
    stage().prepareScene(next.scene);
    stage().prepareScene(next.scene);  // the same scene again changes nothing
    // Half a second would move the node to 30 and fire the timer 30 times if preparing already ran
    // the scene. All three counts below must still be zero.
    step(30);
    DrawList list;
    stage().render(list);
    ASSERT_EQ(list.upcoming.size(), 1u) << "what it would draw is named";
    EXPECT_EQ(list.upcoming[0].color, (Color4B{0, 0, 255, 255}));
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].color, (Color4B{255, 0, 0, 255})) << "the running scene is what shows";
    EXPECT_EQ(next.counter->entered, 0);
    EXPECT_EQ(next.mover->getPositionX(), 0.0f);
    EXPECT_EQ(next.fired, 0);

    stage().replaceScene(next.scene);
    step();
    EXPECT_EQ(stage().getRunningScene(), next.scene.get());
    EXPECT_EQ(stage().getPreparedScene(), nullptr);
    EXPECT_EQ(next.counter->entered, 1);
    // One frame has run, so the timer fired once and the move made 60/60 = 1 unit. Larger values
    // would mean the waiting time had been counted.
    EXPECT_EQ(next.fired, 1);
    EXPECT_FLOAT_EQ(next.mover->getPositionX(), 1.0f) << "its actions start with its first frame";
    // The same list is passed again, so render() must clear what the earlier call left in it, or
    // upcoming would not be empty.
    stage().render(list);
    EXPECT_TRUE(list.upcoming.empty());
    EXPECT_EQ(list.commands[0].color, (Color4B{0, 0, 255, 255}));
}

TEST_F(Stage, PreparingAnotherSceneOrNoneDropsThePreparedOneUnentered) {
    // The second round begins with the first round's fade only three frames old, so its own change
    // also cuts into a running fade.
    for (bool another : {true, false}) {
        SCOPED_TRACE(another ? "another" : "none");
        Prepared dropped;
        std::weak_ptr<Scene> watch = dropped.scene;
        stage().prepareScene(dropped.scene);
        step();
        // A change to some other scene leaves it prepared.
        stage().replaceSceneWithFade(Scene::create(), 1.0f);
        step();
        EXPECT_EQ(stage().getPreparedScene(), dropped.scene.get());
        stage().prepareScene(another ? Scene::create() : nullptr);
        step(2);
        EXPECT_NE(stage().getPreparedScene(), dropped.scene.get());
        EXPECT_EQ(dropped.counter->entered, 0);
        EXPECT_EQ(dropped.mover->getNumberOfRunningActions(), 0u) << "cleaned up";
        EXPECT_EQ(dropped.fired, 0);
        // The test's own reference goes last. The checks above read through bare pointers into the
        // scene, which dangle once it is released.
        dropped.scene.reset();
        EXPECT_TRUE(watch.expired()) << "the stage keeps nothing of it";
    }
}

}  // namespace

// Timers bound to nodes: a repeating timer of interval T and delay D fires at
// D + kT to the frame with no drift, one-shot timers, repeat counts, unschedule
// from inside the callback, replacing a key, and timers started mid-frame.
#include <string>
#include <vector>

#include "core_support.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"

using namespace engine;
using core_test::EngineTest;

namespace {

// Drives the main loop one frame at a time and checks in which frames node timers call back. Each
// step raises a frame counter before running the loop, and recorder callbacks store that counter,
// so expected results are plain lists of frame numbers starting at 1. At 60 frames a second, 0.5 s
// is 30 frames. The frame in which a timer is scheduled does not count towards its interval, and
// the tests build on that when they schedule between steps or from inside callbacks.
class Timers : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = startScene();
        node = addNode(scene);
    }
    // The counter goes up before the loop runs, so a callback sees the number of the frame it is
    // in. It also rises while the stage is paused, which lets tests measure paused time.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            stage().mainLoop();
        }
    }
    // Holds a reference to the caller's vector, so the vector has to outlive the timer's last
    // call. The fixture's frame is read at call time, not when the timer is scheduled.
    std::function<void(float)> recorder(std::vector<int>& into) {
        return [this, &into](float) { into.push_back(frame); };
    }
    Scene* scene = nullptr;
    Node* node = nullptr;
    int frame = 0;
};

/// First frame (at 60 a second) by whose end `ms` milliseconds have passed.
int frameAt(long long ms) { return static_cast<int>((ms * 60 + 999) / 1000); }

TEST_F(Timers, RepeatingTimersFireOnTheirGridWithoutDrift) {
    struct Row {
        int intervalMs, delayMs;
    };
    const std::vector<Row> rows = {{600, 0}, {50, 0}, {1000, 0}, {600, 700}, {50, 2500}, {1000, 1000},
                                   {200, 700}, {100, 0}, {250, 300}, {10000, 10000}, {20, 0}, {4500, 0}};
    for (const Row& r : rows) {
        // Each row starts on a fresh engine, so the scene and node have to be made again and the
        // frame count goes back to 0.
        Engine::reset();
        frame = 0;
        scene = startScene();
        node = addNode(scene);
        std::vector<int> fired;
        // Long intervals get fewer calls to limit the frames run: 100 calls 10 s apart already
        // take 60000 frames.
        const int repeats = r.intervalMs >= 4500 ? 100 : 1000;
        node->schedule(recorder(fired), "tick", r.intervalMs / 1000.0f, Node::kRepeatForever, r.delayMs / 1000.0f);
        // With a delay the first call comes at D, then D + T, ...; without one at T, 2T, ...
        const long long first = r.delayMs > 0 ? r.delayMs : r.intervalMs;
        // frameAt rounds up to the first whole frame. A 20 ms timer is due at 1.2, 2.4, 3.6 and
        // 4.8 frames and so fires in frames 2, 3, 4 and 5, then in 6 and 8. Working in whole
        // milliseconds keeps the expected values free of float error.
        const int lastFrame = frameAt(first + static_cast<long long>(repeats - 1) * r.intervalMs);
        step(lastFrame);
        // Stops the test on a wrong count before the loop below indexes the vector.
        ASSERT_EQ(fired.size(), static_cast<size_t>(repeats)) << "T " << r.intervalMs << " ms, D " << r.delayMs << " ms";
        for (int k = 0; k < repeats; ++k)
            ASSERT_EQ(fired[static_cast<size_t>(k)], frameAt(first + static_cast<long long>(k) * r.intervalMs))
                << "call " << k << ", T " << r.intervalMs << " ms, D " << r.delayMs << " ms";
    }
}

TEST_F(Timers, EveryFrameWhenTheIntervalIsZero) {
    std::vector<int> fired;
    node->schedule(recorder(fired), "each", 0.0f);
    step(5);
    EXPECT_EQ(fired, (std::vector<int>{1, 2, 3, 4, 5}));
    std::vector<int> later;
    // Scheduled after frame 5 with a delay of 0.05 s, or 3 frames: the first call comes in frame 8
    // and then one in each frame.
    node->schedule(recorder(later), "each later", 0.0f, Node::kRepeatForever, 0.05f);
    step(5);
    EXPECT_EQ(later, (std::vector<int>{8, 9, 10}));
}

// 3 s is 180 frames, and a delay of 0 means the next frame. Running on to frame 400 would bring
// any second call to light.
TEST_F(Timers, ScheduleOnce) {
    std::vector<int> once, soon;
    node->scheduleOnce(recorder(once), 3.0f, "ReplaceScene");
    node->scheduleOnce(recorder(soon), 0.0f, "next frame");
    step(400);
    EXPECT_EQ(once, (std::vector<int>{180}));
    EXPECT_EQ(soon, (std::vector<int>{1}));
    EXPECT_FALSE(node->isScheduled("ReplaceScene"));
}

// A repeat of n means n + 1 calls. The interval is 6 frames, so 300 frames have room for 50 calls;
// a count of 50 therefore marks the endless rows, which must still be scheduled, while the finite
// ones must have removed themselves.
TEST_F(Timers, RepeatCountsTheCallsAfterTheFirst) {
    struct Row {
        unsigned repeat;
        size_t calls;
    };
    for (const Row& r : std::vector<Row>{{0, 1}, {1, 2}, {4, 5}, {Node::kRepeatForever, 50}, {4294967295u, 50}}) {
        std::vector<int> fired;
        const std::string key = "r" + std::to_string(r.repeat);
        node->schedule(recorder(fired), key, 0.1f, r.repeat, 0.0f);
        step(300);
        EXPECT_EQ(fired.size(), r.calls) << "repeat " << r.repeat;
        EXPECT_EQ(node->isScheduled(key), r.calls == 50) << "repeat " << r.repeat;
        // Needed for the endless rows: their recorder refers to this round's vector, which is
        // about to go out of scope.
        node->unschedule(key);
    }
}

// The calls come in frames 6, 12 and 18, and the third removes the timer while it is being run.
// The second timer shows that the removal does not upset the rest of the pass.
TEST_F(Timers, UnscheduleFromInsideItsOwnCallback) {
    int calls = 0;
    node->schedule(
        [&](float) {
            if (++calls == 3) node->unschedule("self");
        },
        "self", 0.1f);
    std::vector<int> other;
    node->schedule(recorder(other), "other", 0.1f);
    step(60);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(node->isScheduled("self"));
    EXPECT_EQ(other.size(), 10u) << "other timers go on";
}

// Both timers are due in frame 6. The first one scheduled runs first and cancels the other before
// its turn, so b stays at 0.
TEST_F(Timers, UnscheduleAllFromInsideACallback) {
    int a = 0, b = 0;
    node->schedule([&](float) { ++a; node->unscheduleAllCallbacks(); }, "a", 0.1f);
    node->schedule([&](float) { ++b; }, "b", 0.1f);
    step(60);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0) << "unscheduled before its call in the same frame";
}

// The old timer was due in frame 60 but is replaced after frame 30. The new one counts from there:
// 30 + 30 = 60, then 90 and 120.
TEST_F(Timers, SchedulingAKeyAgainReplacesTheTimer) {
    std::vector<int> old, fresh;
    node->schedule(recorder(old), "progressToolEffect", 1.0f);
    step(30);
    node->schedule(recorder(fresh), "progressToolEffect", 0.5f);
    step(90);
    EXPECT_TRUE(old.empty());
    EXPECT_EQ(fresh, (std::vector<int>{60, 90, 120}));
    // Replacing it from inside its own callback: the new one counts from the next frame.
    std::vector<int> replaced;
    int first = 0;
    node->schedule(
        [&](float) {
            first = frame;
            node->schedule(recorder(replaced), "chain", 0.25f);
        },
        "chain", 0.5f);
    step(60);
    // Scheduled after frame 120, the chain timer fires at 120 + 30 = 150; its replacement follows
    // 15 frames later, at 165 and 180.
    EXPECT_EQ(first, 150);
    EXPECT_EQ(replaced, (std::vector<int>{165, 180}));
}

// Both starters run in frame 30, and the timers they start are due 30 frames later, in frame 60.
// Counting the current frame would give 59 for the one started by the action. The every-frame
// timer runs from 31 to 70, which is 40 calls.
TEST_F(Timers, TimersStartedMidFrameCountFromTheNextFrame) {
    // From an action's callback (before this frame's timers run) ...
    std::vector<int> fromAction;
    node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] {
                                         node->scheduleOnce(recorder(fromAction), 0.5f, "a");
                                     })));
    // ... and from another timer's callback (while the timers run).
    std::vector<int> fromTimer, everyFrame;
    node->scheduleOnce(
        [&](float) {
            node->scheduleOnce(recorder(fromTimer), 0.5f, "b");
            node->schedule(recorder(everyFrame), "c", 0.0f);
        },
        0.5f, "starter");
    step(70);
    EXPECT_EQ(fromAction, (std::vector<int>{60}));
    EXPECT_EQ(fromTimer, (std::vector<int>{60}));
    ASSERT_FALSE(everyFrame.empty());
    EXPECT_EQ(everyFrame.front(), 31);
    EXPECT_EQ(everyFrame.size(), 40u);
}

// 15 frames pass before the pause and 15 after it, making up the 30 of the interval; the counter
// then reads 15 + 100 + 15 = 130. Pausing only the node holds its timer in the same way.
TEST_F(Timers, PausedNodesAndAPausedStageHoldTheirTimers) {
    std::vector<int> fired;
    node->schedule(recorder(fired), "t", 0.5f);
    step(15);
    stage().pause();
    step(100);
    EXPECT_TRUE(fired.empty());
    stage().resume();
    step(15);
    EXPECT_EQ(fired, (std::vector<int>{130})) << "the paused time does not count";
    node->pause();
    step(100);
    EXPECT_EQ(fired.size(), 1u);
    node->resume();
    step(30);
    EXPECT_EQ(fired.size(), 2u);
}

// The timer belongs to a child of the removed node, so removal has to clear timers through the
// whole subtree, down to a count of 0.
TEST_F(Timers, TimersGoWithTheirNode) {
    int calls = 0;
    Node* child = addNode(node);
    child->schedule([&](float) { ++calls; }, "t", 0.0f);
    step(3);
    node->removeFromParent();
    step(3);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(Engine::current().scheduler().timerCount(), 0u);
}

TEST_F(Timers, ACallbackMayRemoveItsOwnNode) {
    Node* doomed = addNode(scene);
    // A weak pointer does not keep the node alive, so it can show afterwards that the node was
    // really freed.
    std::weak_ptr<Node> watch = doomed->shared_from_this();
    int after = 0;
    doomed->schedule(
        [doomed](float) {
            doomed->removeFromParent();
            doomed->setPosition(1, 2);  // still alive until the callback returns
        },
        "bye", 0.1f);
    // Due in the same frames as the removal and scheduled after it, so ten calls in 60 frames show
    // that the removal did not skip this timer's turn.
    node->schedule([&](float) { ++after; }, "after", 0.1f);
    step(60);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(after, 10);
}

// 1 s is 60 frames: nothing after 59, one call after the next.
TEST_F(Timers, MemberCallbacksBoundToATarget) {
    struct Screen : Node {
        int blinks = 0;
        void Char_EyeBlink(float) { ++blinks; }
    };
    auto* screen = scene->addChild(std::make_shared<Screen>());
    screen->scheduleOnce([screen](float dt) { screen->Char_EyeBlink(dt); }, 1.0f, "Char_EyeBlink");
    step(59);
    EXPECT_EQ(screen->blinks, 0);
    step();
    EXPECT_EQ(screen->blinks, 1);
}

// At 30 frames a second, 0.5 s takes 15 frames instead of 30.
TEST_F(Timers, TheFrameIntervalSettingIsHonoured) {
    stage().setAnimationInterval(1.0f / 30.0f);
    std::vector<int> fired;
    node->schedule(recorder(fired), "t", 0.5f);
    step(45);
    EXPECT_EQ(fired, (std::vector<int>{15, 30, 45}));
    EXPECT_NEAR(stage().time(), 1.0 / 60.0 + 45.0 / 30.0, 1e-5);  // the scene's first frame ran at 1/60 s
}

}  // namespace

// Sequence, spawn and repeat timing at the game's 60 frames a second: zero-length
// steps and callbacks run in the frame they are reached, unused time goes on to
// the next step, repeats keep their grid, moves running together add up.
#include <cmath>
#include <string>
#include <vector>

#include "core_support.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"

using namespace engine;
using core_test::EngineTest;

namespace {

// Runs actions on a node frame by frame and checks when their callbacks come and where the node
// ends up. Callbacks made by mark write a name and the current frame to a shared log, which
// frameOf and countOf then search. The first group of tests looks at timing in sequences, spawns
// and repeats; the Additive group reuses the fixture for moves that run at once on one node. At 60
// frames a second the first step is frame 1, and an action started before it has used one frame's
// time by its end.
class Timing : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = startScene();
        node = addNode(scene);
    }
    /// A callback that records the frame it runs in under a name.
    std::unique_ptr<CallFunc> mark(const std::string& name) {
        // Copies the name but keeps a pointer to the fixture, so the frame logged is that of the
        // call, not of the creation.
        return CallFunc::create([this, name] { log.push_back({name, frame}); });
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            // Raised before the loop runs, so callbacks log the number of the frame they are in.
            ++frame;
            stage().mainLoop();
        }
    }
    // nth counts from 0 and goes down only on entries whose name matches, because && skips the
    // right side otherwise. Returns -1 when there are too few entries, a value no real frame has.
    int frameOf(const std::string& name, int nth = 0) const {
        for (const auto& [n, f] : log)
            if (n == name && nth-- == 0) return f;
        return -1;
    }
    size_t countOf(const std::string& name) const {
        size_t c = 0;
        for (const auto& e : log) c += e.first == name;
        return c;
    }
    Scene* scene = nullptr;
    Node* node = nullptr;
    int frame = 0;
    std::vector<std::pair<std::string, int>> log;
};

// The delay starts in frame 1, right after the three callbacks, and uses that frame's time too.
// Its 0.1 s is 6 frames, so d and e come in frame 6; starting it a frame later would give 7.
TEST_F(Timing, CallbacksThatFollowEachOtherRunInOneFrame) {
    node->runAction(Sequence::create(mark("a"), mark("b"), mark("c"), DelayTime::create(0.1f), mark("d"), mark("e")));
    step(10);
    EXPECT_EQ(frameOf("a"), 1);
    EXPECT_EQ(frameOf("b"), 1);
    EXPECT_EQ(frameOf("c"), 1);
    EXPECT_EQ(frameOf("d"), 6);
    EXPECT_EQ(frameOf("e"), 6);
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[0].first + log[1].first + log[2].first + log[3].first + log[4].first, "abcde");
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Each delay lasts a whole number of frames, but most are not exact as floats. Their small errors
// must not push the end over a frame boundary: three delays of 0.7 s are 2.1 s, or 126 frames.
TEST_F(Timing, SequencesOfDelaysEndOnTheRightFrame) {
    struct Row {
        float delay;
        int count;
        int endFrame;  // frame in which count x delay seconds have passed
    };
    const std::vector<Row> rows = {
        {0.1f, 10, 60}, {0.05f, 20, 60}, {0.3f, 5, 90}, {0.5f, 2, 60}, {0.25f, 4, 60},
        {1.0f / 60.0f, 60, 60}, {0.7f, 3, 126}, {0.2f, 7, 84}, {0.15f, 10, 90},
    };
    for (const Row& r : rows) {
        std::vector<std::unique_ptr<FiniteTimeAction>> steps;
        for (int i = 0; i < r.count; ++i) steps.push_back(DelayTime::create(r.delay));
        steps.push_back(mark("end"));
        Node* n = addNode(scene);
        n->runAction(Sequence::create(std::move(steps)));
        // The frame counter runs on from row to row, so the end is measured from here. The limit
        // of 1000 frames turns a sequence that never ends into a failure instead of a hang.
        const int start = frame;
        while (countOf("end") == 0 && frame - start < 1000) step();
        EXPECT_EQ(frame - start, r.endFrame) << r.count << " delays of " << r.delay;
        // Without this the next row would find the old "end" entry and stop before its first
        // frame.
        log.clear();
    }
}

// Everything between the two long delays happens in frame 30. The move and the turn of no duration
// still apply their full change, and as they use no time the last delay ends exactly 30 frames
// later.
TEST_F(Timing, ZeroLengthStepsRunWhereTheyAreReached) {
    node->runAction(Sequence::create(DelayTime::create(0.5f), mark("a"), DelayTime::create(0), MoveBy::create(0, {5, 0}),
                                     mark("b"), RotateBy::create(0, 90), mark("c"), DelayTime::create(0.5f), mark("d")));
    step(29);
    EXPECT_TRUE(log.empty());
    step();
    EXPECT_EQ(frameOf("a"), 30);
    EXPECT_EQ(frameOf("b"), 30);
    EXPECT_EQ(frameOf("c"), 30);
    EXPECT_EQ(node->getPositionX(), 5);
    EXPECT_EQ(node->getRotation(), 90);
    step(30);
    EXPECT_EQ(frameOf("d"), 60);
}

// The inner sequence of 1 s is the longest part and decides when "after" runs. The move is done by
// frame 15, yet the spawn holds on to frame 60 and passes on to the next step in that same frame.
TEST_F(Timing, SpawnLastsAsLongAsItsLongestPart) {
    node->runAction(Sequence::create(
        Spawn::create(mark("start"), DelayTime::create(0.5f), Sequence::create(DelayTime::create(1.0f), mark("inner")),
                      MoveBy::create(0.25f, {100, 0})),
        mark("after")));
    step();
    EXPECT_EQ(frameOf("start"), 1);
    step(14);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
    step(44);
    EXPECT_EQ(countOf("inner"), 0u);
    step();
    EXPECT_EQ(frameOf("inner"), 60);
    EXPECT_EQ(frameOf("after"), 60);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Each round takes 15 frames, so the ticks fall in frames 15, 30, 45 and 60, and "done" shares the
// frame of the last one. The ten extra frames would reveal a fifth round starting.
TEST_F(Timing, RepeatWithACount) {
    node->runAction(Sequence::create(Repeat::create(Sequence::create(DelayTime::create(0.25f), mark("tick")), 4),
                                     mark("done")));
    step(70);
    ASSERT_EQ(countOf("tick"), 4u);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(frameOf("tick", k), 15 * (k + 1));
    EXPECT_EQ(frameOf("done"), 60);
}

// With a finite count, rounds that take no time are all played at once: 5 of one callback, and 3
// rounds of two callbacks make 6.
TEST_F(Timing, RepeatOfAnInstantRunsAllRoundsInOneFrame) {
    node->runAction(Repeat::create(mark("r"), 5));
    node->runAction(Repeat::create(Sequence::create(mark("s"), mark("s")), 3));
    step();
    EXPECT_EQ(countOf("r"), 5u);
    EXPECT_EQ(countOf("s"), 6u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(Timing, RepeatForeverOfAZeroLengthActionDoesNotHang) {
    // 4294967295 rounds is "for ever"; with nothing to wait for it runs once a frame.
    node->runAction(Repeat::create(mark("count"), 4294967295u));
    node->runAction(RepeatForever::create(mark("forever")));
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0), mark("seq"))));
    step(10);
    EXPECT_EQ(countOf("count"), 10u);
    EXPECT_EQ(countOf("forever"), 10u);
    EXPECT_EQ(countOf("seq"), 10u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
}

// Three endless actions run side by side for 36000 frames, or 600 s. Rounds of 36 frames fit 1000
// times and rounds of 3 frames 12000 times. In the third, c comes 0.35 s into each round, at frame
// 21 and then every 36. Rounding carried from round to round would show up as a call a frame off.
TEST_F(Timing, RepeatForeverAndFourBillionRoundsKeepTheirGrid) {
    // 1000 rounds of 0.6 s: round k ends in frame 36 k, never a frame late or early.
    node->runAction(Repeat::create(Sequence::create(DelayTime::create(0.6f), mark("a")), 4294967295u));
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.05f), mark("b"))));
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.35f), mark("c"), DelayTime::create(0.25f))));
    step(36000);
    ASSERT_EQ(countOf("a"), 1000u);
    ASSERT_EQ(countOf("b"), 12000u);
    ASSERT_EQ(countOf("c"), 1000u);
    for (int k = 0; k < 1000; ++k) {
        ASSERT_EQ(frameOf("a", k), 36 * (k + 1)) << "round " << k;
        ASSERT_EQ(frameOf("c", k), 36 * k + 21) << "round " << k;
    }
    // frameOf searches the log from its start for each call, so only every 97th of the 12000
    // rounds is looked up.
    for (int k = 0; k < 12000; k += 97) ASSERT_EQ(frameOf("b", k), 3 * (k + 1)) << "round " << k;
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
}

// Reversal swaps the order of the steps as well as their direction: the climb of 50 is undone
// first, leaving (100, 0) after 30 frames, and then the 100 sideways.
TEST_F(Timing, ReversedSequenceRunsBackwards) {
    auto forward = Sequence::create(MoveBy::create(0.5f, {100, 0}), MoveBy::create(0.5f, {0, 50}));
    // Runs a copy, because the original is still needed for reverse() below.
    node->runAction(forward->clone());
    step(60);
    EXPECT_EQ(node->getPosition(), Vec2(100, 50));
    node->runAction(forward->reverse());
    step(30);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 0, 1e-3);
    step(30);
    EXPECT_NEAR(node->getPositionX(), 0, 1e-3);
}

// --- moves that run together add up -----------------------------------------------

class Additive : public Timing {};

// The jump ends with no offset of its own, so the sum has to be the target to the last bit; there
// is no tolerance here. The rows mix uneven fractions, long distances and a tiny one, where adding
// up per-frame offsets would leave a remainder.
TEST_F(Additive, JumpWithMoveToEndsExactlyAtTheTarget) {
    struct Row {
        Vec2 start, target;
        float height, duration;
    };
    const std::vector<Row> rows = {
        {{433.3f, 576.7f}, {512.25f, 700.125f}, 35, 0.2f},
        {{100, 100}, {433, 576}, 20, 0.2f},
        {{-12.345f, 987.654f}, {321.987f, 0.123f}, 120, 0.3f},
        {{768, 1024}, {43.1f, 367.9f}, 250, 0.5f},
        {{0, 0}, {0.001f, -0.001f}, 10, 0.2f},
    };
    for (const Row& r : rows) {
        Node* n = addNode(scene);
        n->setPosition(r.start);
        n->runAction(Spawn::create(JumpBy::create(r.duration, {0, 0}, r.height, 1), MoveTo::create(r.duration, r.target)));
        // lround guards against a product such as 0.2f * 60 falling just beside 12. The extra
        // frame checks that the node stays put once the actions are over.
        step(static_cast<int>(std::lround(r.duration * 60)) + 1);
        EXPECT_EQ(n->getPosition(), r.target) << "from " << r.start.x << "," << r.start.y;
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    }
}

// The parts are in the other order here, and the check comes in the very frame the actions end. It
// allows the few units in the last place that EXPECT_FLOAT_EQ accepts.
TEST_F(Additive, MoveToBeforeTheJumpEndsAtTheTargetToo) {
    node->setPosition(433.3f, 576.7f);
    node->runAction(Spawn::create(MoveTo::create(0.2f, {512.25f, 700.125f}), JumpBy::create(0.2f, {0, 0}, 35, 1)));
    step(12);
    EXPECT_FLOAT_EQ(node->getPositionX(), 512.25f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 700.125f);
}

TEST_F(Additive, TheArcIsTheSumOfBothCurves) {
    // Four frames now cover the one-second actions, so each quarter of the arc can be checked by
    // hand.
    stage().setAnimationInterval(0.25f);
    node->runAction(Spawn::create(JumpBy::create(1, {0, 0}, 50, 1), MoveTo::create(1, {100, 40})));
    // The first term of each y is the straight move, 40 * t; the second is the jump's parabola, 50
    // * 4t(1 - t). At t = 0.25 that is 10 + 37.5, at 0.5 it is 20 + 50, and at 1 the jump adds
    // nothing.
    const Vec2 expected[] = {{25, 10 + 37.5f}, {50, 20 + 50}, {75, 30 + 37.5f}, {100, 40}};
    for (const Vec2& e : expected) {
        step();
        EXPECT_NEAR(node->getPositionX(), e.x, 1e-3);
        EXPECT_NEAR(node->getPositionY(), e.y, 1e-3);
    }
    EXPECT_EQ(node->getPosition(), Vec2(100, 40));
}

// After 0.5 s, x holds half of the long move plus the jump's own 10, so 50 + 10 = 60. Both hops
// are over and leave y at the 50 of the second move. Afterwards only the first move goes on, to
// 110.
TEST_F(Additive, TwoMovesAndAJumpAddUp) {
    node->runAction(MoveBy::create(1, {100, 0}));
    node->runAction(MoveBy::create(0.5f, {0, 50}));
    node->runAction(JumpBy::create(0.5f, {10, 0}, 30, 2));
    step(30);
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 50, 1e-3);
    step(30);
    EXPECT_NEAR(node->getPositionX(), 110, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 50, 1e-3);
}

// Compared without tolerance. Near 100000, neighbouring floats are about 0.008 apart, so offsets
// added and taken back each frame could fail to cancel out.
TEST_F(Additive, AJumpOnTheSpotLandsExactlyWhereItStarted) {
    for (Vec2 p : {Vec2(123.456f, 789.123f), Vec2(-0.3f, 0.7f), Vec2(100000, 100000), Vec2(1e-3f, 5e3f)}) {
        Node* n = addNode(scene);
        n->setPosition(p);
        n->runAction(JumpBy::create(0.3f, {0, 0}, 120, 1));
        step(18);
        EXPECT_EQ(n->getPosition(), p);
    }
}

// The sum has to hold with spawns nested in one another and parts of different length.
TEST_F(Additive, TheStoneHopsAndFallsOffTheScreen) {
    // spawn (spawn (rotate-to 720 in 0.8 s, move-by (0, -1000) in 0.8 s), jump-by (0, 0), height 250, in 0.5 s)
    node->setPosition(300, 500);
    node->runAction(Spawn::create(Spawn::create(RotateTo::create(0.8f, 720), MoveBy::create(0.8f, {0, -1000})),
                                  JumpBy::create(0.5f, {0, 0}, 250, 1)));
    step(15);  // 0.25 s: the jump's top, a quarter of the fall
    // The fall so far is 1000 * 0.25 / 0.8 = 312.5, and the jump adds its full 250, so y is 437.5.
    EXPECT_NEAR(node->getPositionY(), 500 - 1000 * 0.25f / 0.8f + 250, 1e-2);
    // 15 + 33 = 48 frames, the full 0.8 s. The jump ended in frame 30 and adds nothing more, which
    // leaves 500 - 1000 = -500.
    step(33);
    EXPECT_NEAR(node->getPositionX(), 300, 1e-4);
    EXPECT_NEAR(node->getPositionY(), -500, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// A move adds its progress to wherever the node is now, rather than placing it on a path fixed at
// the start. Otherwise the second half would pull y back from 200.
TEST_F(Additive, SomethingElseMovingTheNodeIsKept) {
    node->runAction(MoveBy::create(1, {100, 0}));
    step(30);
    node->setPosition(node->getPositionX(), 200);  // the game moves it meanwhile
    step(30);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_EQ(node->getPositionY(), 200);
}

}  // namespace

// The window's fixed-step clock: real time in, whole 1/60 s frames out, with
// no burst of frames after a pause of any kind.
#include <gtest/gtest.h>

#include "hosts/desktop/frame_clock.h"

namespace {

constexpr double kStep = 1.0 / 60.0;

int stepsOver(FrameClock& clock, double& now, double interval, int count) {
    int steps = 0;
    for (int i = 0; i < count; ++i) steps += clock.advance(now += interval);
    return steps;
}

struct RateCase {
    double displayHz;
    friend void PrintTo(const RateCase& c, std::ostream* os) { *os << c.displayHz << " Hz"; }
};

class FrameClockRateTest : public ::testing::TestWithParam<RateCase> {};

// Whatever the display's rate, a second of real time is 60 frames of game time.
TEST_P(FrameClockRateTest, KeepsSixtyFramesASecond) {
    FrameClock clock(kStep);
    double now = 100.0;
    clock.restart(now);
    const int n = static_cast<int>(GetParam().displayHz * 10);
    EXPECT_NEAR(stepsOver(clock, now, 1.0 / GetParam().displayHz, n), 600, 1);
}

INSTANTIATE_TEST_SUITE_P(Displays, FrameClockRateTest,
                         ::testing::Values(RateCase{60}, RateCase{144}, RateCase{30}, RateCase{59.94}));

TEST(FrameClockTest, FramesExactlyOneStepApartGiveOneStepEach) {
    FrameClock clock(kStep);
    double now = 0.5;
    clock.restart(now);
    for (int i = 0; i < 300; ++i) ASSERT_EQ(clock.advance(now += kStep), 1) << "frame " << i;
}

// Minimised, stopped or stalled: the game takes up where it was instead of racing to catch up.
TEST(FrameClockTest, ALongGapBringsNoCatchUp) {
    FrameClock clock(kStep);
    double now = 10;
    clock.restart(now);
    EXPECT_EQ(clock.advance(now += 5.0), 0);
    EXPECT_EQ(clock.advance(now += kStep), 1);
    EXPECT_EQ(clock.advance(now += 0.2), 4);  // a short stall is made up, at most a few frames at once
    EXPECT_EQ(clock.advance(now += kStep), 1);
}

TEST(FrameClockTest, RestartDropsWhatWasGathered) {
    FrameClock clock(kStep);
    double now = 0;
    clock.restart(now);
    clock.advance(now += kStep * 0.9);
    clock.restart(now);
    EXPECT_EQ(clock.advance(now += kStep * 0.5), 0);
    EXPECT_NEAR(clock.nextStepAt(), now + kStep * 0.5, 1e-9);
}

TEST(FrameClockTest, TimeGoingBackwardsStepsNothing) {
    FrameClock clock(kStep);
    clock.restart(50);
    EXPECT_EQ(clock.advance(49), 0);
    EXPECT_EQ(clock.advance(49 + kStep), 1);
}

}  // namespace

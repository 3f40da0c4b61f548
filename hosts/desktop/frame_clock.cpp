#include "hosts/desktop/frame_clock.h"

namespace {

// A gap longer than this is a pause, not slowness: it is dropped, not caught up.
constexpr double kLongestGap = 0.25;
// At most this many steps in one go, so a slow machine slows the game instead of freezing it.
constexpr int kMostStepsAtOnce = 4;

}  // namespace

int FrameClock::advance(double now) {
    if (!m_started) {
        restart(now);
        return 0;
    }
    const double gap = now - m_last;
    m_last = now;
    if (gap < 0 || gap > kLongestGap) {
        m_accumulated = 0;
        return 0;
    }
    m_accumulated += gap;
    int steps = 0;
    // A hair of tolerance: frames 1/60 s apart must not come out as 0 then 2 steps.
    constexpr double kTolerance = 1e-7;
    while (m_accumulated + kTolerance >= m_step && steps < kMostStepsAtOnce) {
        m_accumulated -= m_step;
        ++steps;
    }
    if (m_accumulated < 0 || (steps == kMostStepsAtOnce && m_accumulated >= m_step)) m_accumulated = 0;
    return steps;
}

void FrameClock::restart(double now) {
    m_started = true;
    m_last = now;
    m_accumulated = 0;
}

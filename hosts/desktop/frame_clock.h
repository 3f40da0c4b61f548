#pragma once
// Turns real time into whole fixed steps of game time (1/60 s): time is
// gathered in an accumulator and spent a step at a time. A long gap (the
// window was minimised, the frame loop was stopped, the machine stalled)
// brings no burst of catch-up steps: the clock restarts instead.
#include <cstdint>

class FrameClock {
public:
    explicit FrameClock(double step = 1.0 / 60.0) : m_step(step) {}

    /// Real time has moved on to `now` seconds; returns how many steps to run.
    int advance(double now);
    /// Forgets the time gathered so far: the next advance counts from `now`.
    void restart(double now);
    /// When the next step falls due, in the same seconds.
    double nextStepAt() const { return m_last + (m_step - m_accumulated); }
    double step() const { return m_step; }

private:
    double m_step;
    double m_last = 0;
    double m_accumulated = 0;
    bool m_started = false;
};

/*
 * Keeps the clock of a timed action and the run-once flag of an instant one. Starting an action
 * rewinds it, so the same object can be run again. advance() reports the time it used, which lets
 * a composite hand the rest to its next step.
 */
#include "engine/actions/action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) {
    m_target = target;
    m_stopped = false;
}

void Action::stop() { m_stopped = true; }

// The cast is unchecked: clone() of a finite action must itself return a finite action.
std::unique_ptr<FiniteTimeAction> FiniteTimeAction::cloneFinite() const {
    return std::unique_ptr<FiniteTimeAction>(static_cast<FiniteTimeAction*>(clone().release()));
}

std::unique_ptr<FiniteTimeAction> FiniteTimeAction::reverseFinite() const {
    return std::unique_ptr<FiniteTimeAction>(static_cast<FiniteTimeAction*>(reverse().release()));
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_elapsed = 0.0;
    m_started = false;
}

bool ActionInterval::initWithDuration(float duration) {
    m_duration = duration < 0 ? 0 : duration;
    m_elapsed = 0.0;
    m_started = false;
    return true;
}

double ActionInterval::advance(double dt) {
    m_started = true;
    // With duration 0.5, elapsed 0.48 and dt 0.02 or more, 0.02 is used and update gets exactly 1.
    const double left = m_duration - m_elapsed;
    const double used = dt >= left - kTimeEpsilon ? std::max(left, 0.0) : dt;
    m_elapsed = (dt >= left - kTimeEpsilon) ? m_duration : m_elapsed + dt;
    update(m_duration <= 0.0f ? 1.0f : static_cast<float>(std::min(1.0, m_elapsed / m_duration)));
    return used;
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_done = false;
}

double ActionInstant::advance(double) {
    if (!m_done) {
        m_done = true;
        execute();
    }
    return 0.0;
}

}  // namespace engine

/*
 * Builds actions out of other actions: one after another, side by side, or in rounds. Each
 * composite owns its children and drives them in one of two ways: by frame time, where a child
 * reports the time it used and the rest flows on, or, for those with a duration, by update(t) from
 * a wrapper that shapes time. A child is started before it is advanced and stopped when it ends or
 * when the composite is stopped. Since a child may run a callback that stops the composite itself,
 * m_stopped is checked after a child has run and before anything more is done with the children.
 */
#include "engine/actions/composite_actions.h"

#include <algorithm>

namespace engine {
namespace {

// Adds up in double so that many short steps lose little to rounding before the result becomes a
// float.
float totalDuration(const std::vector<std::unique_ptr<FiniteTimeAction>>& steps) {
    double sum = 0;
    for (const auto& s : steps) sum += s->getDuration();
    return static_cast<float>(sum);
}

float longestDuration(const std::vector<std::unique_ptr<FiniteTimeAction>>& parts) {
    float longest = 0;
    for (const auto& p : parts) longest = std::max(longest, p->getDuration());
    return longest;
}

// The copies are new actions in the same order, with no target or progress taken over.
std::vector<std::unique_ptr<FiniteTimeAction>> cloneAll(const std::vector<std::unique_ptr<FiniteTimeAction>>& list) {
    std::vector<std::unique_ptr<FiniteTimeAction>> out;
    out.reserve(list.size());
    for (const auto& a : list) out.push_back(a->cloneFinite());
    return out;
}

}  // namespace

// --- Sequence ----------------------------------------------------------------------

std::unique_ptr<Sequence> Sequence::create(std::vector<std::unique_ptr<FiniteTimeAction>> steps) {
    auto a = std::unique_ptr<Sequence>(new Sequence());
    // Null entries are dropped, so a caller may pass them for steps it does not need. This must
    // come before the durations are read, which dereferences each entry.
    std::erase(steps, nullptr);
    a->m_steps = std::move(steps);
    a->m_duration = totalDuration(a->m_steps);
    return a;
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_index = 0;
    m_stepStarted = false;
}

// Runs as many steps as dt covers. With two steps of 0.3 and dt 0.5, the first uses 0.3 and is
// stopped, then the second is started and gets 0.2. Steps without duration on the way run in the
// same frame.
double Sequence::advance(double dt) {
    m_started = true;
    double remaining = std::max(dt, 0.0);
    double used = 0;
    while (m_index < m_steps.size()) {
        FiniteTimeAction* current = m_steps[m_index].get();
        if (!m_stepStarted) {
            current->startWithTarget(m_target);
            m_stepStarted = true;
        }
        const double u = current->advance(remaining);
        // A callback may have stopped this sequence (its node's actions were stopped).
        if (m_stopped) return used + u;
        used += u;
        remaining = std::max(remaining - u, 0.0);
        // An unfinished step keeps its place and goes on in the next frame.
        if (!current->isDone()) break;
        current->stop();
        ++m_index;
        m_stepStarted = false;
    }
    m_elapsed += used;
    // While unfinished, the sequence claims the whole of dt, so an outer composite has nothing to
    // pass on. Once done it reports only what it used, and the rest goes to what follows. An empty
    // sequence is done at once and uses 0.
    return isDone() ? used : dt;
}

void Sequence::update(float t) {
    // Driven by an easing wrapper, whose curve may leave 0..1 and come back: the
    // step the eased time falls in follows it (the first step below 0, the last
    // above 1, both back again); steps passed on the way end as they would.
    const double now = static_cast<double>(t) * m_duration;
    // Needed for isDone(), which stays false until the action has been driven at least once, even
    // with duration 0.
    m_started = true;
    while (m_index < m_steps.size()) {
        const double start = startOf(m_index);
        // Only a step not yet started waits here. One that has started keeps following the time
        // even when it falls back before its start.
        if (m_index > 0 && now < start - kTimeEpsilon && !m_stepStarted) break;  // not reached yet
        FiniteTimeAction* current = m_steps[m_index].get();
        if (!m_stepStarted) {
            current->startWithTarget(m_target);
            m_stepStarted = true;
        }
        const bool last = m_index + 1 == m_steps.size();
        const double d = current->getDuration();
        const bool reachedEnd = now >= start + d - kTimeEpsilon;
        if (auto* interval = dynamic_cast<ActionInterval*>(current)) {
            // Steps of 0.3 and 0.5 at t = 0.5 give now = 0.4: the first gets 1.33 cut to 1 and
            // ends, the second gets (0.4 - 0.3) / 0.5 = 0.2. The last step is not cut, so it can
            // overshoot with the curve.
            const double local = d > 0 ? (now - start) / d : 1.0;
            interval->update(static_cast<float>(last ? local : std::min(local, 1.0)));
        } else if (reachedEnd) {
            current->advance(0.0);  // an instant step runs once, when reached
        }
        if (m_stopped) return;
        // The last step is kept current even at its end, so it can follow the time back; stop()
        // ends it.
        if (last || !reachedEnd) break;
        current->stop();
        ++m_index;
        m_stepStarted = false;
    }
    // Clamped because the eased time can lie outside the duration, while elapsed time must not.
    m_elapsed = std::clamp(now, 0.0, static_cast<double>(m_duration));
}

double Sequence::startOf(size_t index) const {
    double start = 0;
    for (size_t i = 0; i < index; ++i) start += m_steps[i]->getDuration();
    return start;
}

void Sequence::stop() {
    if (m_stopped) return;
    // Only the current step can be running: earlier ones were stopped as they ended and later ones
    // never started. After advance() has finished the last step, m_index is past the end and
    // nothing is left to stop.
    if (m_stepStarted && m_index < m_steps.size()) m_steps[m_index]->stop();
    ActionInterval::stop();
}

std::unique_ptr<Action> Sequence::clone() const { return create(cloneAll(m_steps)); }

// Undoing runs backwards: the last step's reverse comes first.
std::unique_ptr<Action> Sequence::reverse() const {
    std::vector<std::unique_ptr<FiniteTimeAction>> out;
    for (auto it = m_steps.rbegin(); it != m_steps.rend(); ++it) out.push_back((*it)->reverseFinite());
    return create(std::move(out));
}

// --- Spawn -------------------------------------------------------------------------

std::unique_ptr<Spawn> Spawn::create(std::vector<std::unique_ptr<FiniteTimeAction>> parts) {
    auto a = std::unique_ptr<Spawn>(new Spawn());
    std::erase(parts, nullptr);
    a->m_parts = std::move(parts);
    a->m_partDone.assign(a->m_parts.size(), false);
    a->m_duration = longestDuration(a->m_parts);
    return a;
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    std::fill(m_partDone.begin(), m_partDone.end(), false);
    for (auto& p : m_parts) {
        p->startWithTarget(target);
        // A part may stop the spawn as it starts; the parts after it are then not started.
        if (m_stopped) return;
    }
}

double Spawn::advance(double dt) {
    m_started = true;
    double used = 0;
    for (size_t i = 0; i < m_parts.size(); ++i) {
        if (m_partDone[i]) continue;
        // Parts run side by side, so the time used is the longest, not the sum. With parts of 0.2
        // and 0.5 and two frames of 0.3, the first call uses all of its 0.3; the second uses 0.2
        // and leaves 0.1 for what follows.
        used = std::max(used, m_parts[i]->advance(dt));
        if (m_stopped) return used;
        if (m_parts[i]->isDone()) {
            m_parts[i]->stop();
            m_partDone[i] = true;
        }
    }
    m_elapsed += used;
    return isDone() ? used : dt;
}

bool Spawn::isDone() const {
    // The test is true for an empty list, so a spawn without parts is done once it has been
    // driven.
    return std::all_of(m_partDone.begin(), m_partDone.end(), [](bool d) { return d; }) && m_started;
}

void Spawn::update(float t) {
    // Driven by an easing wrapper, whose curve may leave 0..1 and come back: the
    // parts that last as long as the spawn follow the eased time wherever it
    // goes; a shorter part ends once the time has passed its end.
    const double now = static_cast<double>(t) * m_duration;
    m_started = true;
    for (size_t i = 0; i < m_parts.size(); ++i) {
        if (m_partDone[i]) continue;
        FiniteTimeAction* part = m_parts[i].get();
        const double d = part->getDuration();
        const bool full = d >= m_duration - kTimeEpsilon;
        const bool ended = now >= d - kTimeEpsilon;
        if (auto* interval = dynamic_cast<ActionInterval*>(part)) {
            const double local = d > 0 ? now / d : 1.0;
            // In a spawn of 1.0 at t = 0.5, a part of 0.4 gets 1.25 cut to 1 and is then stopped.
            // A part as long as the spawn gets the time uncut.
            interval->update(static_cast<float>(full ? local : std::min(local, 1.0)));
        } else if (ended) {
            part->advance(0.0);
        }
        if (m_stopped) return;
        // Full-length parts are never marked done here, as the time may come back; stop() ends
        // them.
        if (!full && ended) {
            part->stop();
            m_partDone[i] = true;
        }
    }
    m_elapsed = std::clamp(now, 0.0, static_cast<double>(m_duration));
}

void Spawn::stop() {
    if (m_stopped) return;
    // Parts marked done have been stopped already and are not stopped twice.
    for (size_t i = 0; i < m_parts.size(); ++i)
        if (!m_partDone[i]) m_parts[i]->stop();
    ActionInterval::stop();
}

std::unique_ptr<Action> Spawn::clone() const { return create(cloneAll(m_parts)); }

std::unique_ptr<Action> Spawn::reverse() const {
    std::vector<std::unique_ptr<FiniteTimeAction>> out;
    for (const auto& p : m_parts) out.push_back(p->reverseFinite());
    return create(std::move(out));
}

// --- Repeat ------------------------------------------------------------------------

std::unique_ptr<Repeat> Repeat::create(std::unique_ptr<FiniteTimeAction> inner, unsigned times) {
    auto a = std::unique_ptr<Repeat>(new Repeat());
    a->m_times = times;
    // The duration is read before inner is moved away below. Endless repeats get a huge finite
    // number, so sums and comparisons of durations still work.
    a->m_duration = times == kForever ? 1e30f : inner->getDuration() * static_cast<float>(times);
    a->m_inner = std::move(inner);
    return a;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_count = 0;
    m_inner->startWithTarget(target);
}

double Repeat::advance(double dt) {
    m_started = true;
    double remaining = std::max(dt, 0.0);
    double used = 0;
    // With an inner action of 0.2 and dt 0.5, two rounds end and the third gets the remaining 0.1.
    while (!isDone()) {
        const double u = m_inner->advance(remaining);
        if (m_stopped) return used + u;
        used += u;
        remaining = std::max(remaining - u, 0.0);
        if (!m_inner->isDone()) break;
        m_inner->stop();
        ++m_count;
        // Checked before the restart, so the inner action is not started once more after its last
        // round.
        if (isDone()) break;
        m_inner->startWithTarget(m_target);
        // Something without duration repeated a given number of times runs all its
        // rounds in this frame, like any run of zero-length steps; repeated for ever
        // it runs once a frame, never in a tight loop.
        if (m_inner->getDuration() <= kTimeEpsilon && m_times == kForever) break;
    }
    m_elapsed += used;
    return isDone() ? used : dt;
}

void Repeat::update(float t) {
    const double target = static_cast<double>(t) * m_duration;
    // Turns the eased position into a step forward: with duration 2, t = 0.25 and 0.3 elapsed, it
    // advances by 0.2. A position at or behind the elapsed time changes nothing, so finished
    // rounds are not undone.
    if (target > m_elapsed) advance(target - m_elapsed);
}

void Repeat::stop() {
    if (m_stopped) return;
    // When all rounds are done, advance() has already stopped the inner action.
    if (!isDone()) m_inner->stop();
    ActionInterval::stop();
}

std::unique_ptr<Action> Repeat::clone() const { return create(m_inner->cloneFinite(), m_times); }
std::unique_ptr<Action> Repeat::reverse() const { return create(m_inner->reverseFinite(), m_times); }

// --- RepeatForever -----------------------------------------------------------------

std::unique_ptr<RepeatForever> RepeatForever::create(std::unique_ptr<FiniteTimeAction> inner) {
    auto a = std::unique_ptr<RepeatForever>(new RepeatForever());
    a->m_inner = std::move(inner);
    return a;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    double remaining = dt;
    for (;;) {
        const double u = m_inner->advance(remaining);
        // Without this check, a callback that stops the action would see its inner action started
        // again below.
        if (m_stopped) return;
        // With an inner action of 0.3 and dt 0.7, two rounds end in this frame and the third
        // begins with 0.1.
        remaining = std::max(remaining - u, 0.0);
        if (!m_inner->isDone()) return;
        m_inner->stop();
        m_inner->startWithTarget(m_target);
        // The time left over goes to the next round (no drift over many rounds); a
        // round without duration runs once a frame.
        if (m_inner->getDuration() <= kTimeEpsilon) return;
    }
}

void RepeatForever::stop() {
    if (m_stopped) return;
    // There is always a round under way, since step() restarts the inner action as soon as it
    // ends.
    m_inner->stop();
    Action::stop();
}

std::unique_ptr<Action> RepeatForever::clone() const { return create(m_inner->cloneFinite()); }
std::unique_ptr<Action> RepeatForever::reverse() const { return create(m_inner->reverseFinite()); }

}  // namespace engine

#include "engine/time/scheduler.h"

#include <algorithm>

#include "engine/actions/action.h"
#include "engine/nodes/node.h"

namespace engine {

Scheduler::Timer* Scheduler::find(const Node* target, const std::string& key) const {
    for (const auto& t : m_timers)
        if (!t->dead && t->target == target && t->key == key) return t.get();
    return nullptr;
}

void Scheduler::schedule(Node* target, const std::string& key, std::function<void(float)> fn, float interval,
                         unsigned repeat, float delay) {
    // Scheduling a key again replaces the old timer.
    if (Timer* old = find(target, key)) old->dead = true;
    auto t = std::make_unique<Timer>();
    t->target = target;
    t->key = key;
    t->fn = std::move(fn);
    t->interval = std::max(0.0f, interval);
    t->delay = std::max(0.0f, delay);
    t->repeat = repeat;
    t->waitingForDelay = t->delay > 0;
    // During an update: skip the rest of it. Earlier in a frame: skip this frame's update.
    t->startsAfter = (m_frameOpen && !m_updating) ? m_updates + 1 : m_updates;
    m_timers.push_back(std::move(t));
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    if (Timer* t = find(target, key)) t->dead = true;
    if (!m_updating) std::erase_if(m_timers, [](const auto& t) { return t->dead; });
}

void Scheduler::unscheduleAll(Node* target) {
    for (auto& t : m_timers)
        if (t->target == target) t->dead = true;
    if (!m_updating) std::erase_if(m_timers, [](const auto& t) { return t->dead; });
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const { return find(target, key) != nullptr; }

size_t Scheduler::timerCount() const {
    return static_cast<size_t>(std::count_if(m_timers.begin(), m_timers.end(), [](const auto& t) { return !t->dead; }));
}

void Scheduler::fire(Timer& t, float passed) {
    ++t.fired;
    const bool last = t.repeat != Node::kRepeatForever && t.fired > t.repeat;
    if (last) t.dead = true;
    // Keep the node alive while its callback runs, even if the callback removes it.
    auto keepAlive = t.target ? t.target->weak_from_this().lock() : nullptr;
    // During an update an unscheduled timer is only marked dead, so the callable stays valid.
    t.fn(passed);
}

void Scheduler::update(float dt) {
    m_updating = true;
    const uint64_t now = ++m_updates;
    // Sums of float frame times and float intervals differ by rounding that grows
    // with time; a tolerance far below a frame absorbs it without moving any firing
    // to another frame.
    const double tolerance = std::max(kTimeEpsilon, static_cast<double>(dt) * 1e-3);
    // By index and re-reading the size: callbacks may add timers (they wait, see startsAfter).
    for (size_t i = 0; i < m_timers.size(); ++i) {
        Timer* t = m_timers[i].get();
        if (t->dead || t->startsAfter >= now) continue;
        if (t->target && (!t->target->isRunning() || t->target->isPaused())) continue;
        t->elapsed += dt;
        if (t->waitingForDelay) {
            if (t->elapsed < t->delay - tolerance) continue;
            t->elapsed -= t->delay;
            t->waitingForDelay = false;
            fire(*t, static_cast<float>(t->delay));
            if (t->interval <= 0.0) t->elapsed = 0;
            continue;
        }
        if (t->interval <= 0.0) {
            // Every frame, and only once a frame.
            t->elapsed = 0;
            fire(*t, dt);
            continue;
        }
        // Subtracting (rather than resetting) keeps the timer on its grid: no drift.
        while (!t->dead && t->elapsed >= t->interval - tolerance) {
            t->elapsed -= t->interval;
            fire(*t, static_cast<float>(t->interval));
        }
    }
    m_updating = false;
    m_frameOpen = false;
    std::erase_if(m_timers, [](const auto& t) { return t->dead; });
}

}  // namespace engine

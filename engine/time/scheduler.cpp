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
    t->fresh = m_updating;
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

void Scheduler::fire(Timer& t, float dt) {
    ++t.fired;
    const bool last = t.repeat != Node::kRepeatForever && t.fired > t.repeat;
    if (last) t.dead = true;
    // During an update an unscheduled timer is only marked dead, so the callable stays valid.
    t.fn(dt);
}

void Scheduler::update(float dt) {
    m_updating = true;
    const size_t count = m_timers.size();
    for (size_t i = 0; i < count; ++i) {
        Timer* t = m_timers[i].get();
        if (t->dead) continue;
        if (t->fresh) {
            t->fresh = false;
            continue;
        }
        if (t->target && (!t->target->isRunning() || t->target->isPaused())) continue;
        t->elapsed += dt;
        if (t->waitingForDelay) {
            if (t->elapsed < t->delay - kTimeEpsilon) continue;
            t->elapsed -= t->delay;
            t->waitingForDelay = false;
            fire(*t, dt);
            continue;
        }
        if (t->interval <= 0.0) {
            // Every frame, and only once a frame.
            t->elapsed = 0;
            fire(*t, dt);
            continue;
        }
        // Subtracting (rather than resetting) keeps the timer on its grid: no drift.
        while (!t->dead && t->elapsed >= t->interval - kTimeEpsilon) {
            t->elapsed -= t->interval;
            fire(*t, dt);
        }
    }
    m_updating = false;
    std::erase_if(m_timers, [](const auto& t) { return t->dead; });
}

}  // namespace engine

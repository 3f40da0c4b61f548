#pragma once
// Timers bound to nodes. A repeating timer of interval T with delay D fires at
// D + kT (or kT, k >= 1, without a delay), measured in summed frame time so
// that it never drifts. Timers of nodes that are not running, or paused, wait.
// A timer scheduled during a frame (from an action's callback or from another
// timer) starts counting in the next frame; one scheduled between frames counts
// from the next frame on.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

class Scheduler {
public:
    void schedule(Node* target, const std::string& key, std::function<void(float)> fn, float interval,
                  unsigned repeat, float delay);
    /// Safe from inside the timer's own callback.
    void unschedule(Node* target, const std::string& key);
    void unscheduleAll(Node* target);
    bool isScheduled(const Node* target, const std::string& key) const;
    /// The stage calls this at the start of a frame's updates (before the actions):
    /// timers scheduled from then on wait for the next frame.
    void beginFrame() { m_frameOpen = true; }
    /// Advances every timer by dt and fires the ones that are due; ends the frame.
    void update(float dt);
    /// Live timers (not unscheduled).
    size_t timerCount() const;

private:
    struct Timer {
        Node* target = nullptr;
        std::string key;
        std::function<void(float)> fn;
        double interval = 0;
        double delay = 0;
        double elapsed = 0;
        unsigned repeat = 0;  // calls after the first; Node::kRepeatForever for ever
        unsigned fired = 0;
        bool waitingForDelay = false;
        bool dead = false;
        uint64_t startsAfter = 0;  // counts only in updates numbered above this
    };
    Timer* find(const Node* target, const std::string& key) const;
    void fire(Timer& t, float passed);
    std::vector<std::unique_ptr<Timer>> m_timers;
    bool m_updating = false;
    bool m_frameOpen = false;
    uint64_t m_updates = 0;
};

}  // namespace engine

#pragma once
// Timers bound to nodes. A repeating timer of interval T with delay D fires at
// D + kT (or kT, k >= 1, without a delay), measured in summed frame time so
// that it never drifts. Timers of nodes that are not running, or paused, wait.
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
    /// Advances every timer by dt and fires the ones that are due.
    void update(float dt);
    size_t timerCount() const { return m_timers.size(); }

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
        bool fresh = false;   // added during this update: starts next frame
    };
    Timer* find(const Node* target, const std::string& key) const;
    void fire(Timer& t, float dt);
    std::vector<std::unique_ptr<Timer>> m_timers;
    bool m_updating = false;
};

}  // namespace engine

#pragma once
// Actions change a node over time. The engine steps each running action once a
// frame with the frame's duration; an action that finishes is stopped and
// removed in the same frame. Custom actions derive from ActionInterval (a
// duration) or ActionInstant (no duration) and override the hooks below.
#include <cstdint>
#include <memory>

namespace engine {

class Node;

class Action {
public:
    static constexpr int kInvalidTag = -1;
    virtual ~Action() = default;

    /// Binds the action to its node and starts it from the beginning (also used to restart).
    virtual void startWithTarget(Node* target);
    /// Ends the action early or at its end; idempotent.
    virtual void stop();
    /// Advances by dt seconds.
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    virtual std::unique_ptr<Action> clone() const = 0;
    /// The action that undoes this one; by default a clone.
    virtual std::unique_ptr<Action> reverse() const { return clone(); }

    Node* getTarget() const { return m_target; }
    bool isStopped() const { return m_stopped; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Node* m_target = nullptr;
    bool m_stopped = false;
    int m_tag = kInvalidTag;

private:
    friend class Node;
    // Run during a frame's action update: the number of that update pass (0: run
    // between frames). The action takes its first step in the next pass, whichever
    // node of the manager's list is being stepped when it is run.
    uint64_t m_fresh = 0;
};

/// An action with a known duration, so it can be a step of a sequence.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }
    /// Advances by at most dt and returns the time it used; the rest belongs to what follows.
    virtual double advance(double dt) = 0;
    void step(float dt) override { advance(dt); }
    std::unique_ptr<FiniteTimeAction> cloneFinite() const;
    std::unique_ptr<FiniteTimeAction> reverseFinite() const;

protected:
    float m_duration = 0.0f;
};

/// Tolerance that absorbs rounding in sums of frame durations.
inline constexpr double kTimeEpsilon = 1e-6;

/// An action spread over a duration: update(t) is called with t from 0 to 1.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    bool isDone() const override { return m_elapsed >= m_duration - kTimeEpsilon && m_started; }
    double getElapsed() const { return m_elapsed; }
    /// t in 0..1; called at least once with 1 at the end. Does nothing by default, so a
    /// custom action (such as a sound cue) may live on its start and stop alone.
    virtual void update(float t) { (void)t; }
    /// (Re)initialises the duration in seconds; for custom actions built in two steps.
    bool initWithDuration(float duration);

protected:
    explicit ActionInterval(float duration = 0.0f) { m_duration = duration < 0 ? 0 : duration; }
    double m_elapsed = 0.0;
    bool m_started = false;
};

/// An action that happens at once when it is reached.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    bool isDone() const override { return m_done; }
    virtual void execute() = 0;

protected:
    bool m_done = false;
};

}  // namespace engine

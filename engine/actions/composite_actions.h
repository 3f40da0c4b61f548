#pragma once
// Actions made of other actions: one after another, together, or repeated.
// Time a step does not use is handed to the next one in the same frame, so
// zero-length steps and callbacks run in the frame they are reached.
#include <memory>
#include <vector>

#include "engine/actions/action.h"

namespace engine {

class Sequence : public ActionInterval {
public:
    static std::unique_ptr<Sequence> create(std::vector<std::unique_ptr<FiniteTimeAction>> steps);
    /// Sequence::create(a, b, c): any number of finite actions.
    template <class... Ts>
    static std::unique_ptr<Sequence> create(std::unique_ptr<Ts>... steps) {
        std::vector<std::unique_ptr<FiniteTimeAction>> list;
        (list.push_back(std::move(steps)), ...);
        return create(std::move(list));
    }
    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    bool isDone() const override { return m_index >= m_steps.size(); }
    void update(float t) override;
    void stop() override;
    std::unique_ptr<Action> clone() const override;
    std::unique_ptr<Action> reverse() const override;

private:
    Sequence() = default;
    /// Where step `index` starts, seconds from the sequence's start.
    double startOf(size_t index) const;
    std::vector<std::unique_ptr<FiniteTimeAction>> m_steps;
    size_t m_index = 0;
    bool m_stepStarted = false;
};

class Spawn : public ActionInterval {
public:
    static std::unique_ptr<Spawn> create(std::vector<std::unique_ptr<FiniteTimeAction>> parts);
    template <class... Ts>
    static std::unique_ptr<Spawn> create(std::unique_ptr<Ts>... parts) {
        std::vector<std::unique_ptr<FiniteTimeAction>> list;
        (list.push_back(std::move(parts)), ...);
        return create(std::move(list));
    }
    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    bool isDone() const override;
    void update(float t) override;
    void stop() override;
    std::unique_ptr<Action> clone() const override;
    std::unique_ptr<Action> reverse() const override;

private:
    Spawn() = default;
    std::vector<std::unique_ptr<FiniteTimeAction>> m_parts;
    std::vector<bool> m_partDone;
};

/// Runs an action a number of times; 4294967295 times is for ever.
class Repeat : public ActionInterval {
public:
    static constexpr unsigned kForever = 4294967295u;
    static std::unique_ptr<Repeat> create(std::unique_ptr<FiniteTimeAction> inner, unsigned times);
    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    bool isDone() const override { return m_times != kForever && m_count >= m_times; }
    void update(float t) override;
    void stop() override;
    std::unique_ptr<Action> clone() const override;
    std::unique_ptr<Action> reverse() const override;

private:
    Repeat() = default;
    std::unique_ptr<FiniteTimeAction> m_inner;
    unsigned m_times = 1;
    unsigned m_count = 0;
};

/// Runs an action again and again until stopped.
class RepeatForever : public Action {
public:
    static std::unique_ptr<RepeatForever> create(std::unique_ptr<FiniteTimeAction> inner);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;
    std::unique_ptr<Action> clone() const override;
    std::unique_ptr<Action> reverse() const override;

private:
    RepeatForever() = default;
    std::unique_ptr<FiniteTimeAction> m_inner;
};

}  // namespace engine

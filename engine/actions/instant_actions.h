#pragma once
// Actions that happen at once when reached.
#include <functional>
#include <memory>

#include "engine/actions/action.h"
#include "engine/math/geometry.h"

namespace engine {

class Show : public ActionInstant {
public:
    static std::unique_ptr<Show> create() { return std::unique_ptr<Show>(new Show()); }
    void execute() override;
    std::unique_ptr<Action> clone() const override { return create(); }
    std::unique_ptr<Action> reverse() const override;
};

class Hide : public ActionInstant {
public:
    static std::unique_ptr<Hide> create() { return std::unique_ptr<Hide>(new Hide()); }
    void execute() override;
    std::unique_ptr<Action> clone() const override { return create(); }
    std::unique_ptr<Action> reverse() const override { return Show::create(); }
};

/// Sets a sprite's horizontal flip (display only).
class FlipX : public ActionInstant {
public:
    static std::unique_ptr<FlipX> create(bool flip);
    void execute() override;
    std::unique_ptr<Action> clone() const override { return create(m_flip); }
    std::unique_ptr<Action> reverse() const override { return create(!m_flip); }

private:
    bool m_flip = false;
};

class FlipY : public ActionInstant {
public:
    static std::unique_ptr<FlipY> create(bool flip);
    void execute() override;
    std::unique_ptr<Action> clone() const override { return create(m_flip); }
    std::unique_ptr<Action> reverse() const override { return create(!m_flip); }

private:
    bool m_flip = false;
};

class Place : public ActionInstant {
public:
    static std::unique_ptr<Place> create(Vec2 p);
    void execute() override;
    std::unique_ptr<Action> clone() const override { return create(m_point); }

private:
    Vec2 m_point;
};

/// Removes its node from the parent (with clean-up) once the current step is over.
class RemoveSelf : public ActionInstant {
public:
    static std::unique_ptr<RemoveSelf> create() { return std::unique_ptr<RemoveSelf>(new RemoveSelf()); }
    void execute() override;
    std::unique_ptr<Action> clone() const override { return create(); }
};

/// Calls a closure. The closure may stop or start actions, remove nodes or change the scene.
class CallFunc : public ActionInstant {
public:
    static std::unique_ptr<CallFunc> create(std::function<void()> fn);
    void execute() override;
    std::unique_ptr<Action> clone() const override { return create(m_fn); }

private:
    std::function<void()> m_fn;
};

/// Calls a closure with the node the action runs on.
class CallFuncN : public ActionInstant {
public:
    static std::unique_ptr<CallFuncN> create(std::function<void(Node*)> fn);
    void execute() override;
    std::unique_ptr<Action> clone() const override { return create(m_fn); }

private:
    std::function<void(Node*)> m_fn;
};

}  // namespace engine

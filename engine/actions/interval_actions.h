#pragma once
// Actions with a duration that change one property of their node.
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/action.h"
#include "engine/actions/easing.h"
#include "engine/math/geometry.h"

namespace engine {

class ProgressTimer;

/// Waits; the plain delay is also what the game's input locks run.
class DelayTime : public ActionInterval {
public:
    static std::unique_ptr<DelayTime> create(float duration);
    void update(float) override {}
    std::unique_ptr<Action> clone() const override { return create(m_duration); }
};

/// Moves by a distance. Moves running together on one node add up: each applies
/// only the change of its own curve since its last step.
class MoveBy : public ActionInterval {
public:
    static std::unique_ptr<MoveBy> create(float duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::unique_ptr<Action> clone() const override { return create(m_duration, m_delta); }
    std::unique_ptr<Action> reverse() const override { return create(m_duration, -m_delta); }

protected:
public:  // built through create()
    explicit MoveBy(float d) : ActionInterval(d) {}
protected:
    Vec2 m_delta;
    Vec2 m_start;       // position when started
    Vec2 m_finalPos;    // where the move ends if nothing else moves the node
    double m_appliedX = 0, m_appliedY = 0;  // what this move has added so far, exactly
};

class MoveTo : public MoveBy {
public:
    static std::unique_ptr<MoveTo> create(float duration, Vec2 end);
    void startWithTarget(Node* target) override;
    std::unique_ptr<Action> clone() const override { return create(m_duration, m_end); }

private:
public:  // built through create()
    explicit MoveTo(float d) : MoveBy(d) {}
private:
    Vec2 m_end;
};

/// Jumps along parabolas while moving by a distance; adds up with other moves like MoveBy.
class JumpBy : public ActionInterval {
public:
    static std::unique_ptr<JumpBy> create(float duration, Vec2 delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::unique_ptr<Action> clone() const override { return create(m_duration, m_delta, m_height, m_jumps); }
    std::unique_ptr<Action> reverse() const override { return create(m_duration, -m_delta, m_height, m_jumps); }

protected:
public:  // built through create()
    explicit JumpBy(float d) : ActionInterval(d) {}
protected:
    Vec2 m_delta;
    float m_height = 0;
    int m_jumps = 1;
    Vec2 m_start;
    Vec2 m_finalPos;
    double m_appliedX = 0, m_appliedY = 0;
};

class JumpTo : public JumpBy {
public:
    static std::unique_ptr<JumpTo> create(float duration, Vec2 end, float height, int jumps);
    void startWithTarget(Node* target) override;
    std::unique_ptr<Action> clone() const override { return create(m_duration, m_end, m_height, m_jumps); }

private:
public:  // built through create()
    explicit JumpTo(float d) : JumpBy(d) {}
private:
    Vec2 m_end;
};

class ScaleTo : public ActionInterval {
public:
    static std::unique_ptr<ScaleTo> create(float duration, float scale);
    static std::unique_ptr<ScaleTo> create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::unique_ptr<Action> clone() const override { return create(m_duration, m_endX, m_endY); }

protected:
public:  // built through create()
    explicit ScaleTo(float d) : ActionInterval(d) {}
protected:
    float m_endX = 1, m_endY = 1, m_startX = 1, m_startY = 1;
};

class ScaleBy : public ScaleTo {
public:
    static std::unique_ptr<ScaleBy> create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    std::unique_ptr<Action> clone() const override { return create(m_duration, m_byX, m_byY); }
    std::unique_ptr<Action> reverse() const override { return create(m_duration, 1.0f / m_byX, 1.0f / m_byY); }

private:
public:  // built through create()
    explicit ScaleBy(float d) : ScaleTo(d) {}
private:
    float m_byX = 1, m_byY = 1;
};

/// Rotates to an angle in degrees, the short way round.
class RotateTo : public ActionInterval {
public:
    static std::unique_ptr<RotateTo> create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::unique_ptr<Action> clone() const override { return create(m_duration, m_end); }

private:
public:  // built through create()
    explicit RotateTo(float d) : ActionInterval(d) {}
private:
    float m_end = 0, m_start = 0, m_diff = 0;
};

/// Rotates by an angle in degrees (clockwise for positive angles).
class RotateBy : public ActionInterval {
public:
    static std::unique_ptr<RotateBy> create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::unique_ptr<Action> clone() const override { return create(m_duration, m_delta); }
    std::unique_ptr<Action> reverse() const override { return create(m_duration, -m_delta); }

private:
public:  // built through create()
    explicit RotateBy(float d) : ActionInterval(d) {}
private:
    float m_delta = 0, m_start = 0;
};

/// Turns the node about the x axis by an angle in degrees (drawn only).
class RotateBy3DX : public ActionInterval {
public:
    static std::unique_ptr<RotateBy3DX> create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::unique_ptr<Action> clone() const override { return create(m_duration, m_delta); }
    std::unique_ptr<Action> reverse() const override { return create(m_duration, -m_delta); }

private:
public:  // built through create()
    explicit RotateBy3DX(float d) : ActionInterval(d) {}
private:
    float m_delta = 0, m_start = 0;
};

class FadeTo : public ActionInterval {
public:
    static std::unique_ptr<FadeTo> create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::unique_ptr<Action> clone() const override { return create(m_duration, m_end); }

protected:
public:  // built through create()
    explicit FadeTo(float d) : ActionInterval(d) {}
protected:
    uint8_t m_end = 255, m_start = 255;
};

class FadeIn : public FadeTo {
public:
    static std::unique_ptr<FadeIn> create(float duration);
    std::unique_ptr<Action> clone() const override { return create(m_duration); }
    std::unique_ptr<Action> reverse() const override;

private:
public:  // built through create()
    explicit FadeIn(float d) : FadeTo(d) {}
private:
};

class FadeOut : public FadeTo {
public:
    static std::unique_ptr<FadeOut> create(float duration);
    std::unique_ptr<Action> clone() const override { return create(m_duration); }
    std::unique_ptr<Action> reverse() const override { return FadeIn::create(m_duration); }

private:
public:  // built through create()
    explicit FadeOut(float d) : FadeTo(d) {}
private:
};

class TintTo : public ActionInterval {
public:
    static std::unique_ptr<TintTo> create(float duration, Color3B color);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::unique_ptr<Action> clone() const override { return create(m_duration, m_end); }

private:
public:  // built through create()
    explicit TintTo(float d) : ActionInterval(d) {}
private:
    Color3B m_end, m_start;
};

/// Shows the named images one after another on a sprite, delay seconds each.
/// With restoreOriginal the sprite gets its first image back at the end.
class Animate : public ActionInterval {
public:
    static std::unique_ptr<Animate> create(std::vector<std::string> frames, float delayPerFrame,
                                           bool restoreOriginal = false);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    std::unique_ptr<Action> clone() const override { return create(m_frames, m_delay, m_restore); }
    std::unique_ptr<Action> reverse() const override;

private:
public:  // built through create()
    explicit Animate(float d) : ActionInterval(d) {}
private:
    std::vector<std::string> m_frames;
    std::vector<Size> m_sizes;  // looked up once, at the first start
    float m_delay = 0;
    bool m_restore = false;
    int m_shown = -1;
    std::string m_original;
    Rect m_originalRect;
};

/// Moves a progress timer's percentage from one value to another.
class ProgressFromTo : public ActionInterval {
public:
    static std::unique_ptr<ProgressFromTo> create(float duration, float from, float to);
    void update(float t) override;
    std::unique_ptr<Action> clone() const override { return create(m_duration, m_from, m_to); }
    std::unique_ptr<Action> reverse() const override { return create(m_duration, m_to, m_from); }

private:
public:  // built through create()
    explicit ProgressFromTo(float d) : ActionInterval(d) {}
private:
    float m_from = 0, m_to = 100;
};

class ProgressTo : public ActionInterval {
public:
    static std::unique_ptr<ProgressTo> create(float duration, float to);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::unique_ptr<Action> clone() const override { return create(m_duration, m_to); }

private:
public:  // built through create()
    explicit ProgressTo(float d) : ActionInterval(d) {}
private:
    float m_from = 0, m_to = 100;
};

/// Runs an inner action with its time reshaped by an easing curve.
class EaseAction : public ActionInterval {
public:
    static std::unique_ptr<EaseAction> create(std::unique_ptr<ActionInterval> inner, easing::Curve curve,
                                              float rate = 2.0f);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    std::unique_ptr<Action> clone() const override;
    std::unique_ptr<Action> reverse() const override;
    ActionInterval* getInner() const { return m_inner.get(); }

private:
    EaseAction(std::unique_ptr<ActionInterval> inner, easing::Curve curve, float rate);
    std::unique_ptr<ActionInterval> m_inner;
    easing::Curve m_curve;
    float m_rate;
};

// Named wrappers for the common curves.
inline std::unique_ptr<EaseAction> EaseIn(std::unique_ptr<ActionInterval> a, float rate) {
    return EaseAction::create(std::move(a), easing::Curve::In, rate);
}
inline std::unique_ptr<EaseAction> EaseOut(std::unique_ptr<ActionInterval> a, float rate) {
    return EaseAction::create(std::move(a), easing::Curve::Out, rate);
}
inline std::unique_ptr<EaseAction> EaseInOut(std::unique_ptr<ActionInterval> a, float rate) {
    return EaseAction::create(std::move(a), easing::Curve::InOut, rate);
}
inline std::unique_ptr<EaseAction> EaseBackIn(std::unique_ptr<ActionInterval> a) {
    return EaseAction::create(std::move(a), easing::Curve::BackIn);
}
inline std::unique_ptr<EaseAction> EaseBackOut(std::unique_ptr<ActionInterval> a) {
    return EaseAction::create(std::move(a), easing::Curve::BackOut);
}
inline std::unique_ptr<EaseAction> EaseBackInOut(std::unique_ptr<ActionInterval> a) {
    return EaseAction::create(std::move(a), easing::Curve::BackInOut);
}

}  // namespace engine

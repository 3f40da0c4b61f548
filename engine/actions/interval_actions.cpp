#include "engine/actions/interval_actions.h"

#include <cmath>

#include "engine/nodes/node.h"
#include "engine/nodes/progress_timer.h"
#include "engine/nodes/sprite.h"

namespace engine {
namespace {

template <class T>
std::unique_ptr<T> make(float duration) {
    return std::unique_ptr<T>(new T(duration));
}

uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    const float v = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t;
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
}

}  // namespace

std::unique_ptr<DelayTime> DelayTime::create(float duration) {
    auto a = std::unique_ptr<DelayTime>(new DelayTime());
    a->m_duration = duration < 0 ? 0 : duration;
    return a;
}

// --- moves ---------------------------------------------------------------------

std::unique_ptr<MoveBy> MoveBy::create(float duration, Vec2 delta) {
    auto a = make<MoveBy>(duration);
    a->m_delta = delta;
    return a;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = m_previous = target->getPosition();
}

void MoveBy::update(float t) {
    if (!m_target) return;
    // Whatever else moved the node since our last step is kept.
    const Vec2 current = m_target->getPosition();
    m_start += current - m_previous;
    const Vec2 next = m_start + m_delta * t;
    m_target->setPosition(next);
    m_previous = next;
}

std::unique_ptr<MoveTo> MoveTo::create(float duration, Vec2 end) {
    auto a = make<MoveTo>(duration);
    a->m_end = end;
    return a;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    m_delta = m_end - target->getPosition();
}

std::unique_ptr<JumpBy> JumpBy::create(float duration, Vec2 delta, float height, int jumps) {
    auto a = make<JumpBy>(duration);
    a->m_delta = delta;
    a->m_height = height;
    a->m_jumps = jumps < 1 ? 1 : jumps;
    return a;
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = m_previous = target->getPosition();
}

void JumpBy::update(float t) {
    if (!m_target) return;
    const float frac = std::fmod(t * static_cast<float>(m_jumps), 1.0f);
    const float hop = (t >= 1.0f) ? 0.0f : m_height * 4.0f * frac * (1.0f - frac);
    const Vec2 current = m_target->getPosition();
    m_start += current - m_previous;
    const Vec2 next = m_start + Vec2(m_delta.x * t, m_delta.y * t + hop);
    m_target->setPosition(next);
    m_previous = next;
}

std::unique_ptr<JumpTo> JumpTo::create(float duration, Vec2 end, float height, int jumps) {
    auto a = make<JumpTo>(duration);
    a->m_end = end;
    a->m_height = height;
    a->m_jumps = jumps < 1 ? 1 : jumps;
    return a;
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    m_delta = m_end - target->getPosition();
}

// --- scale, rotation -----------------------------------------------------------

std::unique_ptr<ScaleTo> ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

std::unique_ptr<ScaleTo> ScaleTo::create(float duration, float sx, float sy) {
    auto a = make<ScaleTo>(duration);
    a->m_endX = sx;
    a->m_endY = sy;
    return a;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (m_target) m_target->setScale(m_startX + (m_endX - m_startX) * t, m_startY + (m_endY - m_startY) * t);
}

std::unique_ptr<ScaleBy> ScaleBy::create(float duration, float sx, float sy) {
    auto a = make<ScaleBy>(duration);
    a->m_byX = sx;
    a->m_byY = sy;
    return a;
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    m_endX = m_startX * m_byX;
    m_endY = m_startY * m_byY;
}

std::unique_ptr<RotateTo> RotateTo::create(float duration, float degrees) {
    auto a = make<RotateTo>(duration);
    a->m_end = degrees;
    return a;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = std::fmod(target->getRotation(), 360.0f);
    m_diff = m_end - m_start;
    if (m_diff > 180.0f) m_diff -= 360.0f;
    if (m_diff < -180.0f) m_diff += 360.0f;
}

void RotateTo::update(float t) {
    if (m_target) m_target->setRotation(m_start + m_diff * t);
}

std::unique_ptr<RotateBy> RotateBy::create(float duration, float degrees) {
    auto a = make<RotateBy>(duration);
    a->m_delta = degrees;
    return a;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
}

void RotateBy::update(float t) {
    if (m_target) m_target->setRotation(m_start + m_delta * t);
}

std::unique_ptr<RotateBy3DX> RotateBy3DX::create(float duration, float degrees) {
    auto a = make<RotateBy3DX>(duration);
    a->m_delta = degrees;
    return a;
}

void RotateBy3DX::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotationX3D();
}

void RotateBy3DX::update(float t) {
    if (m_target) m_target->setRotationX3D(m_start + m_delta * t);
}

// --- opacity, colour -----------------------------------------------------------

std::unique_ptr<FadeTo> FadeTo::create(float duration, uint8_t opacity) {
    auto a = make<FadeTo>(duration);
    a->m_end = opacity;
    return a;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getOpacity();
}

void FadeTo::update(float t) {
    if (m_target) m_target->setOpacity(lerpByte(m_start, m_end, t));
}

std::unique_ptr<FadeIn> FadeIn::create(float duration) {
    auto a = make<FadeIn>(duration);
    a->m_end = 255;
    return a;
}

std::unique_ptr<Action> FadeIn::reverse() const { return FadeOut::create(m_duration); }

std::unique_ptr<FadeOut> FadeOut::create(float duration) {
    auto a = make<FadeOut>(duration);
    a->m_end = 0;
    return a;
}

std::unique_ptr<TintTo> TintTo::create(float duration, Color3B color) {
    auto a = make<TintTo>(duration);
    a->m_end = color;
    return a;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getColor();
}

void TintTo::update(float t) {
    if (m_target)
        m_target->setColor({lerpByte(m_start.r, m_end.r, t), lerpByte(m_start.g, m_end.g, t),
                            lerpByte(m_start.b, m_end.b, t)});
}

// --- frame animation -----------------------------------------------------------

std::unique_ptr<Animate> Animate::create(std::vector<std::string> frames, float delayPerFrame, bool restoreOriginal) {
    auto a = make<Animate>(delayPerFrame * static_cast<float>(frames.size()));
    a->m_frames = std::move(frames);
    a->m_delay = delayPerFrame;
    a->m_restore = restoreOriginal;
    return a;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_shown = -1;
    if (auto* sprite = dynamic_cast<Sprite*>(target)) m_original = sprite->getImageName();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(m_target);
    if (!sprite || m_frames.empty()) return;
    // Frame i shows from i * delay; the last frame stays up to the end.
    int index = static_cast<int>(std::floor(t * static_cast<float>(m_frames.size()) + 1e-4f));
    index = std::clamp(index, 0, static_cast<int>(m_frames.size()) - 1);
    if (index != m_shown) {
        m_shown = index;
        sprite->setTexture(m_frames[static_cast<size_t>(index)]);
    }
}

void Animate::stop() {
    if (!m_stopped && m_restore && !m_original.empty())
        if (auto* sprite = dynamic_cast<Sprite*>(m_target)) sprite->setTexture(m_original);
    ActionInterval::stop();
}

std::unique_ptr<Action> Animate::reverse() const {
    return create(std::vector<std::string>(m_frames.rbegin(), m_frames.rend()), m_delay, m_restore);
}

// --- progress --------------------------------------------------------------------

std::unique_ptr<ProgressFromTo> ProgressFromTo::create(float duration, float from, float to) {
    auto a = make<ProgressFromTo>(duration);
    a->m_from = from;
    a->m_to = to;
    return a;
}

void ProgressFromTo::update(float t) {
    if (auto* bar = dynamic_cast<ProgressTimer*>(m_target)) bar->setPercentage(m_from + (m_to - m_from) * t);
}

std::unique_ptr<ProgressTo> ProgressTo::create(float duration, float to) {
    auto a = make<ProgressTo>(duration);
    a->m_to = to;
    return a;
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (auto* bar = dynamic_cast<ProgressTimer*>(target)) m_from = bar->getPercentage();
}

void ProgressTo::update(float t) {
    if (auto* bar = dynamic_cast<ProgressTimer*>(m_target)) bar->setPercentage(m_from + (m_to - m_from) * t);
}

// --- easing ----------------------------------------------------------------------

EaseAction::EaseAction(std::unique_ptr<ActionInterval> inner, easing::Curve curve, float rate)
    : ActionInterval(inner ? inner->getDuration() : 0.0f), m_inner(std::move(inner)), m_curve(curve), m_rate(rate) {}

std::unique_ptr<EaseAction> EaseAction::create(std::unique_ptr<ActionInterval> inner, easing::Curve curve, float rate) {
    return std::unique_ptr<EaseAction>(new EaseAction(std::move(inner), curve, rate));
}

void EaseAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (m_inner) m_inner->startWithTarget(target);
}

void EaseAction::update(float t) {
    if (m_inner) m_inner->update(easing::apply(m_curve, t, m_rate));
}

void EaseAction::stop() {
    if (m_inner) m_inner->stop();
    ActionInterval::stop();
}

std::unique_ptr<Action> EaseAction::clone() const {
    auto inner = std::unique_ptr<ActionInterval>(static_cast<ActionInterval*>(m_inner->clone().release()));
    return create(std::move(inner), m_curve, m_rate);
}

std::unique_ptr<Action> EaseAction::reverse() const {
    using easing::Curve;
    Curve mirrored = m_curve;
    switch (m_curve) {
        case Curve::In: mirrored = Curve::Out; break;
        case Curve::Out: mirrored = Curve::In; break;
        case Curve::BackIn: mirrored = Curve::BackOut; break;
        case Curve::BackOut: mirrored = Curve::BackIn; break;
        case Curve::SineIn: mirrored = Curve::SineOut; break;
        case Curve::SineOut: mirrored = Curve::SineIn; break;
        default: break;
    }
    auto inner = std::unique_ptr<ActionInterval>(static_cast<ActionInterval*>(m_inner->reverse().release()));
    return create(std::move(inner), mirrored, m_rate);
}

}  // namespace engine

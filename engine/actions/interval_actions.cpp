/*
 * Turns progress t into changes of a node: position, scale, rotation, opacity, colour, picture or
 * progress bar. The create methods store the wanted values, startWithTarget reads what is needed
 * from the node at that moment, and update works out the state for t, so a start must come before
 * the first update. Moves and jumps add their change to the current position through applyAdditive
 * and can overlap; scale, rotation, opacity and colour are written as absolute values. EaseAction
 * wraps another interval action and hands it a bent t.
 */
#include "engine/actions/interval_actions.h"

#include <cmath>

#include "engine/nodes/node.h"
#include "engine/nodes/progress_timer.h"
#include "engine/nodes/sprite.h"
#include "engine/stage/engine.h"

namespace engine {
namespace {

template <class T>
std::unique_ptr<T> make(float duration) {
    return std::unique_ptr<T>(new T(duration));
}

// Rounds to the nearest byte. The clamp is needed because an eased t can leave 0..1: from 0 to 255
// at t = -0.08 the value is about -20, which would wrap to 236 as a byte instead of staying 0.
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

// The target must not be null. The applied sums go back to zero because a start begins a new run:
// with 100 left over from an earlier one, the first step would pull the node back by 100.
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
    m_finalPos = m_start + m_delta;
    m_appliedX = m_appliedY = 0;
}

namespace {

/// Moves that run together add up: each adds the change of its own curve since its
/// last step to wherever the node is now (what others did to it in between is kept).
/// `applied` is what this action has added so far, kept exactly (differences of
/// floats are exact in double), so rounding never piles up. At the end, when nothing
/// else has moved the node by more than rounding, it lands exactly on finalPos.
void applyAdditive(Node* node, double wantX, double wantY, double& appliedX, double& appliedY, bool last,
                   Vec2 start, Vec2 finalPos) {
    const Vec2 current = node->getPosition();
    if (last) {
        // What others have moved the node by. With start 10 and 90 applied, a node at 100 gives 0
        // and snaps to finalPos; a node at 105 gives 5, so the normal step below runs and the 5 is
        // kept.
        const double otherX = static_cast<double>(current.x) - start.x - appliedX;
        const double otherY = static_cast<double>(current.y) - start.y - appliedY;
        constexpr double kRounding = 1e-3;
        if (std::abs(otherX) < kRounding && std::abs(otherY) < kRounding) {
            // The snap is booked as well, so that the sum still matches the node if update is
            // called again.
            appliedX += static_cast<double>(finalPos.x) - current.x;
            appliedY += static_cast<double>(finalPos.y) - current.y;
            node->setPosition(finalPos);
            return;
        }
    }
    // The bookkeeping adds what was asked for, in double, not the float the node keeps: said
    // plainly, so that every compiler does the same (GCC's fast excess precision used to skip
    // the float rounding here on its own, and other compilers, as the WebAssembly build's, did not).
    const double nx = current.x + (wantX - appliedX);
    const double ny = current.y + (wantY - appliedY);
    // The applied sum now equals the wanted one up to double rounding, so the same t again adds
    // nothing. A smaller want gives a negative step, which back curves and falling hops rely on.
    appliedX += nx - current.x;
    appliedY += ny - current.y;
    node->setPosition(static_cast<float>(nx), static_cast<float>(ny));
}

}  // namespace

void MoveBy::update(float t) {
    if (!m_target) return;
    // Taken from the final point rather than m_delta, so the path ends at the very point
    // applyAdditive snaps to, for MoveTo as well.
    const double wantX = static_cast<double>(m_finalPos.x) - m_start.x;
    const double wantY = static_cast<double>(m_finalPos.y) - m_start.y;
    applyAdditive(m_target, wantX * t, wantY * t, m_appliedX, m_appliedY, t == 1.0f, m_start, m_finalPos);
}

std::unique_ptr<MoveTo> MoveTo::create(float duration, Vec2 end) {
    auto a = make<MoveTo>(duration);
    a->m_end = end;
    return a;
}

// The base call records the start and clears the sums; its final point comes from an old m_delta
// and must be replaced afterwards. Using m_end itself avoids the rounding of start plus delta.
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    m_delta = m_end - target->getPosition();
    m_finalPos = m_end;
}

std::unique_ptr<JumpBy> JumpBy::create(float duration, Vec2 delta, float height, int jumps) {
    auto a = make<JumpBy>(duration);
    a->m_delta = delta;
    a->m_height = height;
    // With 0 jumps the hop would be zero all the way, so at least one is made.
    a->m_jumps = jumps < 1 ? 1 : jumps;
    return a;
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
    m_finalPos = m_start + m_delta;
    m_appliedX = m_appliedY = 0;
}

void JumpBy::update(float t) {
    if (!m_target) return;
    // Parabolic hops of the given height; the hop is zero at the start, between jumps and at the end.
    const double frac = std::fmod(static_cast<double>(t) * m_jumps, 1.0);
    // With height 50 and 2 jumps, t = 0.125 gives frac 0.25 and a hop of 37.5; t = 0.25 gives frac
    // 0.5 and the full 50.
    const double hop = static_cast<double>(m_height) * 4.0 * frac * (1.0 - frac);
    const double wantX = (static_cast<double>(m_finalPos.x) - m_start.x) * t;
    const double wantY = (static_cast<double>(m_finalPos.y) - m_start.y) * t + hop;
    applyAdditive(m_target, wantX, wantY, m_appliedX, m_appliedY, t == 1.0f, m_start, m_finalPos);
}

std::unique_ptr<JumpTo> JumpTo::create(float duration, Vec2 end, float height, int jumps) {
    auto a = make<JumpTo>(duration);
    a->m_end = end;
    a->m_height = height;
    a->m_jumps = jumps < 1 ? 1 : jumps;
    return a;
}

// Works as in MoveTo: the final point set by the base start is replaced by the exact end.
void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    m_delta = m_end - target->getPosition();
    m_finalPos = m_end;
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

// Writes the scale outright, so a change made by anything else since the last step is lost, unlike
// with moves.
void ScaleTo::update(float t) {
    if (m_target) m_target->setScale(m_startX + (m_endX - m_startX) * t, m_startY + (m_endY - m_startY) * t);
}

std::unique_ptr<ScaleBy> ScaleBy::create(float duration, float sx, float sy) {
    auto a = make<ScaleBy>(duration);
    a->m_byX = sx;
    a->m_byY = sy;
    return a;
}

// The factors apply to the scale found at the start: 2 by 1.5 ends at 3. The base start must run
// first, as it reads m_startX and m_startY.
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

// Turns the short way round by taking off or adding one full turn. From 350 to 10 the difference
// is -340, which becomes 20, so the node turns on to 370 instead of going back. The fmod first
// drops whole turns already made.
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

// The angle is not reduced here and the delta is not shortened, so 720 degrees makes two full
// turns.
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

// Starting from the current opacity lets a fade that begins halfway go on without a jump.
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

// The reverse fades to 0 over the same time; it does not bring back the opacity the node had
// before.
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
    // The length must be computed before the list is moved away. Four frames at 0.1 s last 0.4 s,
    // and an empty list lasts no time.
    auto a = make<Animate>(delayPerFrame * static_cast<float>(frames.size()));
    a->m_frames = std::move(frames);
    a->m_delay = delayPerFrame;
    a->m_restore = restoreOriginal;
    return a;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No frame has index -1, so the first update sets a picture even when it is frame 0.
    m_shown = -1;
    if (auto* sprite = dynamic_cast<Sprite*>(target)) {
        m_original = sprite->getImageName();
        m_originalRect = sprite->getTextureRect();
    }
    // Sizes are looked up on the first start and kept for later ones. An image without a known
    // size still gets an entry, so both lists share one index.
    if (m_sizes.size() != m_frames.size()) {
        m_sizes.clear();
        for (const auto& f : m_frames) m_sizes.push_back(Engine::current().assets().imageSize(f).value_or(Size{}));
    }
}

// The 1e-4 makes up for float rounding: a product of 2.99995 counts as frame 3 instead of holding
// frame 2 a step longer.
void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(m_target);
    if (!sprite || m_frames.empty()) return;
    // Frame i shows from i * delay; the last frame stays up to the end.
    int index = static_cast<int>(std::floor(t * static_cast<float>(m_frames.size()) + 1e-4f));
    // At t = 1 four frames give index 4, which is brought back to 3; an eased t below 0 would give
    // a negative index.
    index = std::clamp(index, 0, static_cast<int>(m_frames.size()) - 1);
    if (index != m_shown) {
        m_shown = index;
        sprite->setTextureWithSize(m_frames[static_cast<size_t>(index)], m_sizes[static_cast<size_t>(index)]);
    }
}

// The picture is put back before the base stop, and not again once m_stopped is set. The saved
// name is empty if no sprite was seen at a start, and then there is nothing to restore.
void Animate::stop() {
    if (!m_stopped && m_restore && !m_original.empty())
        if (auto* sprite = dynamic_cast<Sprite*>(m_target)) {
            sprite->setTextureWithSize(m_original, m_originalRect.size);
            // The rectangle goes on last, so the saved one has the final say after the texture
            // change.
            sprite->setTextureRect(m_originalRect);
        }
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

// Takes the bar's value at the start as the lower end of the blend, where ProgressFromTo has it
// fixed at creation. On other nodes both methods do nothing to the display.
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

// The constructor reads the inner duration while initialising the base, before the pointer is
// moved into m_inner; a null inner gives length 0.
std::unique_ptr<EaseAction> EaseAction::create(std::unique_ptr<ActionInterval> inner, easing::Curve curve, float rate) {
    return std::unique_ptr<EaseAction>(new EaseAction(std::move(inner), curve, rate));
}

// The inner action gets the same target but is driven by update alone, so timing is kept by this
// wrapper.
void EaseAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (m_inner) m_inner->startWithTarget(target);
}

// The back curves pass values below 0 or above 1, so an inner update must cope with them.
void EaseAction::update(float t) {
    if (m_inner) m_inner->update(easing::apply(m_curve, t, m_rate));
}

// The inner action needs its own stop, for instance so that an Animate can restore its picture.
void EaseAction::stop() {
    if (m_inner) m_inner->stop();
    ActionInterval::stop();
}

// The static_cast relies on the clone of an interval action being one too.
std::unique_ptr<Action> EaseAction::clone() const {
    auto inner = std::unique_ptr<ActionInterval>(static_cast<ActionInterval*>(m_inner->clone().release()));
    return create(std::move(inner), m_curve, m_rate);
}

// Playing backwards swaps the two ends in time, so a curve that starts gently is traded for its
// partner that ends gently. The back and sine pairs are exact mirrors: backOut(t) is 1 - backIn(1
// - t).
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
        // Linear and the in-out curves are symmetric about the middle and stay as they are.
        default: break;
    }
    auto inner = std::unique_ptr<ActionInterval>(static_cast<ActionInterval*>(m_inner->reverse().release()));
    return create(std::move(inner), mirrored, m_rate);
}

}  // namespace engine

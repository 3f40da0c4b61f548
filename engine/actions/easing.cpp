/*
 * Bends a linear progress value into an eased one without keeping state between calls. For
 * ordinary numbers apply settles both ends itself, so the helpers see t strictly between 0 and 1.
 * The back curves leave that range on the way.
 */
#include "engine/actions/easing.h"

#include <cmath>

namespace engine::easing {
namespace {

constexpr float kPi = 3.14159265358979323846f;
// The usual overshoot of the "back" curves (about 10 %).
constexpr float kBackOvershoot = 1.70158f;

/// t to the power rate; the rates the game uses (2, 3, 0.5) without a call of pow.
float power(float t, float rate) {
    if (rate == 2.0f) return t * t;
    if (rate == 3.0f) return t * t * t;
    if (rate == 1.0f) return t;
    if (rate == 0.5f) return std::sqrt(t);
    return std::pow(t, rate);
}
float powerIn(float t, float rate) { return power(t, rate); }
// The inverse of powerIn at the same rate, so rate must not be 0. Rate 2 gives exponent 0.5, the
// square root: 0.25 becomes 0.5.
float powerOut(float t, float rate) { return power(t, 1.0f / rate); }
// Two half-size power curves meet at 0.5: with rate 2, t = 0.25 gives 0.125 and t = 0.75 gives
// 0.875.
float powerInOut(float t, float rate) {
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * power(t, rate);
    return 1.0f - 0.5f * power(2.0f - t, rate);
}
// Negative until t passes about 0.63, which is the pull backwards.
float backIn(float t) { return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot); }
float backOut(float t) {
    t -= 1.0f;
    return t * t * ((kBackOvershoot + 1.0f) * t + kBackOvershoot) + 1.0f;
}
float backInOut(float t) {
    const float s = kBackOvershoot * 1.525f;
    t *= 2.0f;
    if (t < 1.0f) return (t * t * ((s + 1.0f) * t - s)) / 2.0f;
    t -= 2.0f;
    return (t * t * ((s + 1.0f) * t + s)) / 2.0f + 1.0f;
}

}  // namespace

float apply(Curve curve, float t, float rate) {
    // Exact ends matter: moves test for t == 1.0f to land on their final point.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (curve) {
        case Curve::Linear: return t;
        case Curve::In: return powerIn(t, rate);
        case Curve::Out: return powerOut(t, rate);
        case Curve::InOut: return powerInOut(t, rate);
        case Curve::BackIn: return backIn(t);
        case Curve::BackOut: return backOut(t);
        case Curve::BackInOut: return backInOut(t);
        case Curve::SineIn: return 1.0f - std::cos(t * kPi / 2.0f);
        case Curve::SineOut: return std::sin(t * kPi / 2.0f);
        case Curve::SineInOut: return -0.5f * (std::cos(kPi * t) - 1.0f);
    }
    return t;
}

}  // namespace engine::easing

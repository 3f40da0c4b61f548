#pragma once
// Easing curves: f(0) = 0 and f(1) = 1 for every curve. One table, picked by kind.
namespace engine::easing {

enum class Curve { Linear, In, Out, InOut, BackIn, BackOut, BackInOut, SineIn, SineOut, SineInOut };

/// Rate applies to In, Out and InOut (power curves); the others ignore it.
float apply(Curve curve, float t, float rate = 2.0f);

}  // namespace engine::easing

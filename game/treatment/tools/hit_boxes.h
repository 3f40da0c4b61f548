#pragma once
// The hit test every tool uses: the probe at the tool's tip meets a target
// when the probe's bounding box intersects a box whose lower-left corner is
// the middle of the target.
#include "engine/math/geometry.h"

namespace engine {
class Node;
}
class TreatmentScene;

/// A target's box: its lower-left corner at the centre of the target's bounding
/// box, `size` in design units (times DesignScaleX and DesignScaleY).
engine::Rect targetBox(const engine::Node* target, engine::Size size);
/// A box of the given size from the probe's centre.
engine::Rect probeBox(const TreatmentScene& scene, engine::Size size);
/// The probe's bounding box meets the rectangle.
bool probeMeets(const TreatmentScene& scene, const engine::Rect& box);

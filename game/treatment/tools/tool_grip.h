#pragma once
// Where a tool sits under the finger and where its working tip is: one row per
// tool of a patient's tool table.
#include "engine/math/geometry.h"

class TreatmentScene;

struct ToolGrip {
    engine::Vec2 grip;    // from touchPoint to the tool, design units
    engine::Vec2 tip;     // from the tool to its working tip
    bool tipRaw = false;  // the tip offset is in plain units
    /// A part of the tip in plain units, added to a scaled `tip` (one axis plain, one scaled).
    engine::Vec2 tipPlain{};
    /// Some tools sit elsewhere under the finger when they are taken than while dragged.
    bool ownPickUpGrip = false;
    engine::Vec2 pickUpGrip{};  // design units
};

/// Puts movingTools[tool] under the finger (touchPoint) with the grip offset (at
/// the pick-up, the pick-up grip where the tool has its own).
void placeTool(TreatmentScene& scene, int tool, const ToolGrip& grip, bool atPickUp = false);
/// Puts touchProbe at the tool's working tip.
void placeProbe(TreatmentScene& scene, int tool, const ToolGrip& grip);

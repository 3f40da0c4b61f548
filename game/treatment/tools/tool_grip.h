#pragma once
// Where a tool sits under the finger and where its working tip is: one row per
// tool of a patient's tool table.
#include "engine/math/geometry.h"

class TreatmentScene;

struct ToolGrip {
    engine::Vec2 grip;    // from touchPoint to the tool, design units
    engine::Vec2 tip;     // from the tool to its working tip
    bool tipRaw = false;  // the tip offset is in plain units
};

/// Puts movingTools[tool] under the finger (touchPoint) with the grip offset.
void placeTool(TreatmentScene& scene, int tool, const ToolGrip& grip);
/// Puts touchProbe at the tool's working tip.
void placeProbe(TreatmentScene& scene, int tool, const ToolGrip& grip);

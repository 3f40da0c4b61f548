#pragma once
// The one way into a treatment scene: the waiting room and the level loading
// screen open patients by number.
#include <memory>

#include "engine/nodes/scene.h"

/// A new treatment scene for patient 1 (phase_1_boy_1), 2 (Phase_2_boy),
/// 3 (Phase3_girlinjury) or 4 (Phase_4_girl_2); null for any other number.
std::shared_ptr<engine::Scene> createPatientScene(int which);

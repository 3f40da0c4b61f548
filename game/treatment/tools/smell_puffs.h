#pragma once
// Bad breath: puffs rising from the patient's mouth until the mouth spray ends them.
#include "engine/particles/particle_system.h"

/// A 2 s puff every 6 s, the first 2 s from now, for as long as the scene lives.
void startSmellPuffs(engine::ParticleSystem* smell);
/// The breath is fresh: no further puffs (those in the air fade out).
void endSmellPuffs(engine::ParticleSystem* smell);

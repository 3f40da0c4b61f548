#pragma once
// The laser's beam, a child drawn behind the laser tool: it glows (a slow
// fade up and down), flares at a hit, and glows more quickly once the laser
// has been put back.
#include "engine/nodes/sprite.h"

/// The beam on the laser tool, glowing (fade to 200 and back, 1 s each).
engine::Sprite* addLaserBeam(engine::Sprite* laser);
/// A flare (scaled 1.3 wide and back, 0.3 s each), unless one runs beside the glow.
void flareLaserBeam(engine::Sprite* beam);
/// After a release: the flare stops and the beam glows between 150 and 255, 0.7 s each way.
void restLaserBeam(engine::Sprite* beam);

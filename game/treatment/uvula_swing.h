#pragma once
// The uvula at the back of an open mouth swings and stretches now and then.
#include "engine/nodes/sprite.h"

/// One run: it swings about its anchor near the top (7.5 s) and stretches while
/// swinging (4.8 s), ending at rest with the scale (DesignScaleX, DesignScaleY).
void swingUvula(engine::Sprite* uvula);

#pragma once
// The frame patients 3 and 4 share: a lighter panel and bar that slide by
// 500 units with back easing, the settings panel low in the drawing order, a
// shorter release lock, a completion step that runs the release itself, and
// the bouncing popup (style B). The profile's defaults are the frame of
// patients 1 and 2.
#include "game/treatment/treatment_profile.h"

void useLightFrame(TreatmentProfile& profile);

#pragma once
// Screen fit: every scene lays out its nodes in a 768 x 1024 portrait design
// space and scales positions and sizes by these factors, computed from the
// window size at every call (never cached), so the layout holds on any
// window shape. With the exact-fit design resolution set at launch the window
// answers 768 x 1024 and every factor is 1.
#include "engine/math/geometry.h"

/// Window width / (768 on a portrait window, else 1024).
float DesignScaleX();
/// Window height / (768 on a landscape window, else 1024).
float DesignScaleY();
/// The uniform factor for sizes: the mean of the two.
float DesignScale();
/// The screen point of design coordinates x (0..768), y (0..1024).
engine::Vec2 DesignPoint(float x, float y);

#pragma once
// Where the portrait design area sits in a window of any shape: the largest
// rectangle of its proportions that fits, centred (bars fill the rest), and
// how window points map to the engine's view coordinates.
#include <optional>

#include "engine/math/geometry.h"

using engine::PixelRect;

/// The letterboxed picture rectangle inside a drawable of the given pixel size.
PixelRect letterbox(int drawableWidth, int drawableHeight, engine::Size design = {768, 1024});

/// A point in drawable pixels as a view location (design units, origin top left);
/// nothing when it lies outside the picture, unless clamped to its edge.
std::optional<engine::Vec2> toViewLocation(engine::Vec2 drawablePoint, const PixelRect& picture,
                                           engine::Size design = {768, 1024}, bool clampToPicture = false);

/// The window size (in screen units) that shows the design area as large as fits
/// in the usable display area, never larger than the design size itself.
struct WindowSize {
    int width = 0, height = 0;
};
WindowSize initialWindowSize(int usableWidth, int usableHeight, engine::Size design = {768, 1024});

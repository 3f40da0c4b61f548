#pragma once
// Where the host stand-in's pictures go, in design units (origin bottom left).
#include "engine/math/geometry.h"

namespace overlay_layout {

/// The panel of a dialog (rating prompt, exit dialog).
constexpr engine::Rect kPanel{84, 332, 600, 360};
constexpr engine::Rect kYesButton{124, 362, 240, 90};
constexpr engine::Rect kNoButton{404, 362, 240, 90};
/// The rectangle banner (a 300 x 250 ad); position code 1 puts it at the top
/// centre, clear of the exit popup's buttons and warning.
constexpr engine::Rect kRectangleBanner{234, 704, 300, 250};

}  // namespace overlay_layout

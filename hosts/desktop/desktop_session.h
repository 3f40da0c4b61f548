#pragma once
// molar-clinic in a desktop window: the game from launch with the window's
// sound, input and host stand-in, on the fixed 1/60 s clock in real time. With
// a script (or autoplay) the window plays it at real speed and the run ends
// with it, as a headless run would; without one the player plays until the
// window is closed or the game quits.
#include "hosts/common/command_line.h"
#include "hosts/desktop/desktop_window.h"

/// Exit status as for a headless run; 1, after a one-line hint on how to run
/// headless, when there is no display to open a window on.
int runDesktopWindow(const CommandLine& options, const DesktopOptions& desktop);

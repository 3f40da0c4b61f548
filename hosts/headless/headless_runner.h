#pragma once
// Runs the game from launch on the fixed 1/60 s clock as fast as it can,
// feeding it a script and writing what it does to a trace.
#include "hosts/common/command_line.h"

/// Exit status: 0 at the end of the script or when the game quits, 2 for a bad
/// command line or script, 1 when a command cannot be carried out.
int runHeadless(const CommandLine& options);

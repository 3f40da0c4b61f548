#pragma once
// A tool's working sound, started at most once per throttle period. The
// period is a delay run on the probe: while it runs, nothing is started.

class TreatmentScene;

/// True when the probe runs no action; then the probe starts a delay of `seconds`.
bool throttleReady(TreatmentScene& scene, float seconds);
/// Starts the sound when the throttle is ready: the tool's earlier sound
/// (toolLoopSoundId) stops and the new one's id is kept there.
void throttledSound(TreatmentScene& scene, const char* file, float seconds);
/// Stops the tool's sound and starts the file, keeping its id in toolLoopSoundId.
void restartToolSound(TreatmentScene& scene, const char* file);

#pragma once
// A tool's working sound, started at most once per throttle period.

class TreatmentScene;

/// Starts the sound when the probe runs no action: a delay of `seconds` on the
/// probe is the throttle's timer; the tool's earlier sound (toolLoopSoundId)
/// stops (unless `stopsPrevious` is false) and the new one's id is kept there.
/// True when it started the sound.
bool throttledSound(TreatmentScene& scene, const char* file, float seconds, bool stopsPrevious = true);

/*
 * Limits how often a tool's sound restarts, with a delay on the probe as the timer. Any other
 * action running on the probe holds the sound back too, and stopping the probe's actions ends the
 * wait early.
 */
#include "game/treatment/tools/tool_sound.h"

#include "engine/actions/interval_actions.h"
#include "engine/stage/engine.h"
#include "game/app/sound.h"
#include "game/treatment/treatment_scene.h"

bool throttleReady(TreatmentScene& scene, float seconds) {
    if (scene.touchProbe->getNumberOfRunningActions() > 0) return false;
    scene.touchProbe->runAction(engine::DelayTime::create(seconds));
    return true;
}

void restartToolSound(TreatmentScene& scene, const char* file) {
    engine::audio().stopEffect(scene.toolLoopSoundId);
    scene.toolLoopSoundId = playSoundEffect(file);
}

void throttledSound(TreatmentScene& scene, const char* file, float seconds) {
    if (throttleReady(scene, seconds)) restartToolSound(scene, file);
}

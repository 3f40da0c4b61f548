#include "game/treatment/tools/tool_sound.h"

#include "engine/actions/interval_actions.h"
#include "engine/stage/engine.h"
#include "game/app/sound.h"
#include "game/treatment/treatment_scene.h"

void throttledSound(TreatmentScene& scene, const char* file, float seconds) {
    if (scene.touchProbe->getNumberOfRunningActions() > 0) return;
    scene.touchProbe->runAction(engine::DelayTime::create(seconds));
    engine::audio().stopEffect(scene.toolLoopSoundId);
    scene.toolLoopSoundId = playSoundEffect(file);
}

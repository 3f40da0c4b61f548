#include "game/treatment/tools/tool_sound.h"

#include "engine/actions/interval_actions.h"
#include "engine/stage/engine.h"
#include "game/app/sound.h"
#include "game/treatment/treatment_scene.h"

bool throttledSound(TreatmentScene& scene, const char* file, float seconds, bool stopsPrevious) {
    if (scene.touchProbe->getNumberOfRunningActions() > 0) return false;
    scene.touchProbe->runAction(engine::DelayTime::create(seconds));
    if (stopsPrevious) engine::audio().stopEffect(scene.toolLoopSoundId);
    scene.toolLoopSoundId = playSoundEffect(file);
    return true;
}

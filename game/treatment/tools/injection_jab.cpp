/*
 * Plays the syringe's jab as one action sequence, with the two callbacks placed inside it so that
 * they keep time with the animation.
 */
#include "game/treatment/tools/injection_jab.h"

#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "game/app/sound_action.h"
#include "game/treatment/scene_building.h"

using namespace engine;

void runInjectionJab(Sprite* syringe, const InjectionJab& jab, std::function<void()> injecting,
                     std::function<void()> done) {
    syringe->stopAllActions();
    // A spawn lasts as long as its longest part: with the defaults the plunger takes 5 x 0.4 = 2
    // s, so done comes about 2.4 s after the start.
    syringe->runAction(Sequence::create(
        Spawn::create(JumpBy::create(0.2f, {0, 0}, jab.hopHeight, 1), MoveTo::create(0.2f, jab.at)),
        DelayTime::create(0.2f),
        Spawn::create(Animate::create(frameNames(jab.framesStem, jab.frames), jab.frameDelay),
                      Spawn::create(SoundAction::create(jab.sound, jab.soundTime), CallFunc::create(std::move(injecting)))),
        CallFunc::create(std::move(done))));
}

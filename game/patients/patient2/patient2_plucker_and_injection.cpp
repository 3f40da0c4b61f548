// Tools 2 and 3: the plucker flicks the eight tartar stones out of the mouth,
// the syringe numbs the three decayed teeth, one injection per pick-up.
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "game/app/design_fit.h"
#include "game/app/sound.h"
#include "game/app/sound_action.h"
#include "game/patients/patient2/phase_2_boy.h"
#include "game/treatment/scene_building.h"
#include "game/treatment/tools/hint_arrows.h"
#include "game/treatment/tools/hit_boxes.h"
#include "game/treatment/tools/injection_jab.h"

using namespace engine;

namespace {
// A plucked stone is marked by this opacity.
constexpr uint8_t kPlucked = 254;
}  // namespace

// --- tool 2, plucker ------------------------------------------------------------------

void Phase_2_boy::startPlucker() {
    showArrowsOver(*this, tartarStones, [](const Sprite* stone) { return stone->getOpacity() == 255; });
}

void Phase_2_boy::dragPlucker() {
    placeFromGrip(2);
    for (size_t k = 0; k < tartarStones.size(); ++k) {
        if (!probeMeets(*this, targetBox(tartarStones[k], {20, 20}))) continue;
        if (stonePluckBusy == 0) pluckStone(static_cast<int>(k));
        return;
    }
}

void Phase_2_boy::pluckStone(int k) {
    Sprite* stone = tartarStones[k];
    stone->setGlobalZOrder(10);  // over the face and the tools while it flies off
    stone->setOpacity(kPlucked);
    playSoundEffect("tool1_plucker.mp3");
    stonePluckBusy = 1;
    stonesPlucked += 1;
    if (stonesPlucked == 8) {
        progressTimer->setPercentage(100);
        forceRelease(nullptr);
        completeLater(1.2f, 2, true, [this] { progress_complet_sound(); });
    }
    ToolComplete_Par(stone->getPosition());
    progressTimer->setPercentage(progressTimer->getPercentage() + 12.5f);
    hintArrows[k]->setVisible(false);
    runAction(Sequence::create(DelayTime::create(0.2f), SoundAction::create("stone_throw.mp3", 0.25f)));
    // It hops up and falls off the bottom of the screen, spinning.
    stone->runAction(Spawn::create(Spawn::create(RotateTo::create(0.8f, 720.0f), MoveBy::create(0.8f, {0, -1000})),
                                   JumpBy::create(0.5f, {0, 0}, 250, 1)));
    charHair->runAction(Sequence::create(DelayTime::create(0.7f), CallFunc::create([this] { stonePluckBusy = 0; })));
}

// --- tool 3, injection ----------------------------------------------------------------

void Phase_2_boy::startInjection() {
    for (size_t k = 0; k < injectionTargets.size(); ++k) {
        if (injectionTargets[k] == kParkingPoint) continue;
        hintArrows[k]->setPosition(decayedTeeth[k]->getPosition() + Vec2(-20, k == 0 ? 0 : 50));
        hintArrows[k]->setVisible(true);
    }
    startEyeFear();
}

void Phase_2_boy::dragInjection() {
    if (movingTools[3]->getNumberOfRunningActions() > 0) return;  // nothing happens while it injects
    placeFromGrip(3);
    if (injectionBusy != 0) return;
    for (size_t k = 0; k < injectionTargets.size(); ++k) {
        const Vec2 at = injectionTargets[k];
        if (probeMeets(*this, {at.x, at.y, 20 * DesignScaleX(), 20 * DesignScaleY()})) {
            inject(static_cast<int>(k));
            return;
        }
    }
}

void Phase_2_boy::inject(int k) {
    lockInput(3.0f);
    braceForPain();
    touchProbe->setPosition(kParkingPoint);
    playSoundEffect("injection_put.mp3");
    injectionBusy = 1;
    injectionsDone += 1;
    hintArrows[k]->setVisible(false);

    const Vec2 target = injectionTargets[k];
    auto injecting = [this, k] {
        injectionTargets[k] = kParkingPoint;
        const float p = progressTimer->getPercentage();
        progressTimer->runAction(ProgressFromTo::create(2.0f, p, p + 33.33f));
        cry();
    };
    auto done = [this, k] {
        dryTears();
        relaxAfterPain();
        background->stopAllActions();  // the injection's lock ends with it
        // The syringe goes home; it is taken from the panel again for the next tooth.
        forceRelease(nullptr);
        ToolComplete_Par(decayedTeeth[k]->getPosition());
        injectionBusy = 0;
        if (injectionsDone == 3) {
            injectionBusy = 1;
            progressTimer->setPercentage(100);
            progress_complet_sound();
            completeLater(0.7f, 3, true);
        }
    };
    runInjectionJab(movingTools[3], {{target.x, target.y + 125}, 35}, injecting, done);
}

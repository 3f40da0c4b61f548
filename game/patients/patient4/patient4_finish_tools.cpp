// The last tools: the cream (9) on the three rough spots, and the mouth spray
// (11) on her bad breath, whose finish starts the discharge.
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/particles/particle_system.h"
#include "engine/stage/engine.h"
#include "game/app/design_fit.h"
#include "game/app/game_state.h"
#include "game/app/sound.h"
#include "game/patients/patient4/phase_4_girl_2.h"
#include "game/screens/setting_panel.h"
#include "game/treatment/scene_building.h"

using namespace engine;

namespace {
/// A cream spot at this opacity has been filled.
constexpr uint8_t kFilled = 254;
}  // namespace

// --- tool 9, cream ---------------------------------------------------------------------

void Phase_4_girl_2::dragCream(Touch& touch) {
    for (size_t k = 0; k < creamSpots.size(); ++k) {
        Sprite* spot = creamSpots[k];
        const Rect box = spot->getBoundingBox();
        // The plate, idle since the tweezers, times the 0.7 s between two fillings.
        if (spot->getOpacity() != 255 || plate->getNumberOfRunningActions() > 0 ||
            !probeMeets({box.getMidX(), box.getMidY(), 10 * DesignScaleX(), 10 * DesignScaleY()}))
            continue;
        spot->setOpacity(kFilled);
        hintArrows[k]->setVisible(false);
        lastCreamSpot = static_cast<int>(k) + 1;
        plate->stopAllActions();
        plate->runAction(DelayTime::create(0.7f));
        playSoundEffect("addCream.mp3");
        const float s = DesignScale();
        // The burst goes to the spot just filled, whichever is filled after it.
        spot->runAction(Sequence::create(
            ScaleTo::create(0.2f, s),
            Repeat::create(Sequence::create(ScaleTo::create(0.15f, 1.1f * s), ScaleTo::create(0.15f, s)), 2),
            CallFunc::create([this, spot] { ToolComplete_Par(spot->getPosition()); })));
        addProgressOver(33.3333333333f, 0.35f);

        for (const Sprite* other : creamSpots)
            if (other->getOpacity() != kFilled) return;
        // The completion comes 0.8 s after the third filling, on the input lock itself:
        // only the completion step stops it, so a release meanwhile cannot cancel it.
        savedTouch = touch;
        background->runAction(Sequence::create(DelayTime::create(0.8f), CallFunc::create([this] {
                                                   completeNow(&savedTouch, 9);
                                               })));
        return;
    }
}

// --- tool 11, mouth spray ----------------------------------------------------------------

namespace {
/// The mouth, where the spray works.
Rect mouthBox() {
    const Vec2 corner = DesignPoint(325, 465);
    return {corner.x, corner.y, 130 * DesignScaleX(), 70 * DesignScaleY()};
}
Vec2 sprayNozzle(const Sprite* spray) { return spray->getPosition() + Vec2(-50 * DesignScaleX(), 102); }
}  // namespace

void Phase_4_girl_2::startSpray() {
    sprayParticle->resetSystem();
    sprayParticle->setPosition(sprayNozzle(movingTools[11]));
    hintArrows[0]->setPosition(smellParticle->getPosition() + Vec2(0, 30));
    hintArrows[0]->setVisible(true);
    toolLoopSoundId = playSoundEffect("spray.mp3", true);
}

void Phase_4_girl_2::dragSpray(Touch&) {
    sprayParticle->setPosition(sprayNozzle(movingTools[11]));
    // A step of the bar runs 0.3 s; moves meanwhile do nothing.
    if (!probeMeets(mouthBox()) || progressTimer->getNumberOfRunningActions() > 0) return;
    const float p = progressTimer->getPercentage();
    if (p >= 99.0f) {
        finishSpray();
        return;
    }
    hintArrows[0]->setVisible(false);
    smellParticle->runAction(FadeOut::create(30.0f));
    progressTimer->runAction(ProgressFromTo::create(0.3f, p, p + 3.3333333333f));
}

void Phase_4_girl_2::finishSpray() {
    isPlayAreaPopupOpen = true;
    // The spray's icon keeps its opacity: nothing can be taken once toolInHand is 2.
    progressTimer->setPercentage(100);
    progress_exit(0.5f, 11);
    progress_complet_sound();
    smellParticle->stopAllActions();
    smellParticle->stopSystem();
    sprayParticle->stopSystem();
    toolInHand = 2;
    ToolComplete_Par(smellParticle->getPosition());
    settingPanel->play_vocal();
    lockInput(2.61f);
    touchProbe->stopAllActions();
    touchProbe->setPosition(kParkingPoint);
    audio().stopEffect(toolLoopSoundId);
    settingPanel->ShowSettingPanel();
    NormalExpression();

    Sprite* spray = movingTools[11];
    spray->runAction(Sequence::create(
        Spawn::create(CallFunc::create([] { playSoundEffect("tool_back_to_place.mp3"); }),
                      MoveTo::create(0.3f, toolHomePosition)),
        CallFunc::create([this, spray] {
            panelTools[11]->setVisible(true);
            spray->setVisible(false);
        }),
        DelayTime::create(0.5f), CallFunc::create([this] { startDischarge(); })));
}

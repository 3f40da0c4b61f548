// The cream (9): a dab on each rough spot, at least 0.7 s apart; the
// completion follows 0.8 s after the third.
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
#include "game/treatment/tools/hint_arrows.h"
#include "game/treatment/tools/hit_boxes.h"

using namespace engine;

namespace {
/// A cream spot at this opacity has been filled.
constexpr uint8_t kFilled = 254;
}  // namespace

void Phase_4_girl_2::startCream() {
    showArrowsOver(*this, creamSpots, [](const Sprite* spot) { return spot->getOpacity() == 255; });
}

void Phase_4_girl_2::dragCream(Touch& touch) {
    placeFromGrip(9);
    for (size_t k = 0; k < creamSpots.size(); ++k) {
        Sprite* spot = creamSpots[k];
        // The plate, idle since the tweezers, times the 0.7 s between two fillings.
        if (spot->getOpacity() != 255 || plate->getNumberOfRunningActions() > 0 ||
            !probeMeets(*this, targetBox(spot, {10, 10})))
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


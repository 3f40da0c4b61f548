// The water jet (4): taken once per stain, it washes the stain on its own
// once it reaches it and comes back to the panel by itself.
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/particles/particle_system.h"
#include "game/app/design_fit.h"
#include "game/app/sound.h"
#include "game/patients/patient4/phase_4_girl_2.h"
#include "game/screens/setting_panel.h"
#include "game/treatment/scene_building.h"
#include "game/treatment/tools/hint_arrows.h"
#include "game/treatment/tools/hit_boxes.h"

using namespace engine;

namespace {

/// Where the jet stands while it washes each stain.
Vec2 washingPlace(int stain) {
    static const Vec2 places[Phase_4_girl_2::kStains] = {{230, 300}, {133, 525}, {402, 520}};
    return DesignPoint(places[stain].x, places[stain].y) + Vec2(55, -820);
}

}  // namespace

void Phase_4_girl_2::startWaterJet() {
    showArrowsOver(*this, stainLayers[0], [this](const Sprite* stain) {
        for (int g = 0; g < kStains; ++g)
            if (stainLayers[0][static_cast<size_t>(g)] == stain) return stainWashed[static_cast<size_t>(g)] == 0;
        return false;
    });
}

void Phase_4_girl_2::dragWaterJet(Touch& touch) {
    placeFromGrip(4);
    for (int g = 0; g < kStains; ++g) {
        if (stainWashed[static_cast<size_t>(g)] == 0 &&
            probeMeets(*this, targetBox(stainLayers[1][static_cast<size_t>(g)], {10, 10}))) {
            washStain(g, touch);
            return;  // one wash per event
        }
    }
}

void Phase_4_girl_2::washStain(int stain, Touch& touch) {
    // From here the jet works on its own: lifting the finger does nothing until it is back.
    toolInHand = 2;
    stainWashed[static_cast<size_t>(stain)] = 1;
    washingStain = stain + 1;
    settingPanel->ShowSettingPanel();
    lockInput(4.2f);
    for (int i = 0; i < 3; ++i) hintArrows[static_cast<size_t>(i)]->setVisible(false);
    savedTouch = touch;
    addProgressOver(33.3333333333f, 3.38f);

    Sprite* jet = movingTools[4];
    jet->runAction(Sequence::create(
        MoveTo::create(0, washingPlace(stain)), CallFunc::create([this] {
            waterPourParticle->resetSystem();
            playSoundEffect("shine fill.mp3");
        }),
        DelayTime::create(3.38f), CallFunc::create([this, stain] {
            waterPourParticle->stopSystem();
            ToolComplete_Par(stainGroups[static_cast<size_t>(stain)][0]->getPosition());
        }),
        DelayTime::create(0.5f),
        Spawn::create(CallFunc::create([] { playSoundEffect("tool_back_to_place.mp3"); }),
                      MoveTo::create(0.3f, toolHomePosition + Vec2(55, -820))),
        CallFunc::create([this, jet] {
            panelTools[4]->setVisible(true);
            jet->setVisible(false);
            toolInHand = 0;
        }),
        CallFunc::create([this] {
            for (int washed : stainWashed)
                if (washed == 0) return;
            completeNow(&savedTouch, 4);
        })));
}

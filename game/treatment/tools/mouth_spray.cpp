/*
 * Configures a hold-in-area tool for the mouth and gives it its own ending. One row builder serves
 * both the behaviour and the public box query, so the two agree on corner and size. Once the area
 * is filled, the callback handed over by the constructor runs the whole finish: the bar and
 * effects are settled, input is locked, and the tool flies home before the discharge starts.
 */
#include "game/treatment/tools/mouth_spray.h"

#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/particles/particle_system.h"
#include "engine/stage/engine.h"
#include "game/app/design_fit.h"
#include "game/app/game_state.h"
#include "game/app/sound.h"
#include "game/screens/setting_panel.h"
#include "game/treatment/scene_building.h"
#include "game/treatment/tools/smell_puffs.h"
#include "game/treatment/treatment_scene.h"

using namespace engine;

namespace {

// From an empty bar 29 steps give about 96.7 and the 30th about 100, so the job takes some 9 s
// over the mouth; a limit of 99 keeps float rounding just under 100 from asking for a 31st step.
constexpr float kStep = 3.3333333333f;  // percent per 0.3 s over the mouth
constexpr float kFresh = 99.0f;

HoldInAreaRow sprayOverTheMouth(const MouthSprayRow& spray,
                                std::function<void(const ToolUse&, Touch&)> onFresh = {}) {
    HoldInAreaRow row;
    row.corner = {325, 465};
    row.size = {130, 70};
    row.stepPercent = kStep;
    row.stepTime = 0.3f;
    row.doneAt = kFresh;
    row.loopSound = "spray.mp3";
    row.particle = spray.mist;
    row.particleAtPickUp = spray.mistAtPickUp;
    row.particleOffset = spray.mistWhileSpraying;
    row.hintAt = spray.smell;
    // The callback outlives this call, so it copies the pointer instead of holding on to the
    // `spray` reference, which may be a temporary.
    ParticleSystem* smell = spray.smell;
    row.onStep = [smell] { smell->runAction(FadeOut::create(30.0f)); };
    row.onFilled = std::move(onFresh);
    return row;
}

}  // namespace

Rect mouthSprayBox() { return HoldInArea(sprayOverTheMouth({})).area(); }

// The callback holds `this`, so the object must stay at its address. It must also not run during
// construction, because m_spray is initialised after the base class.
MouthSpray::MouthSpray(MouthSprayRow row)
    : HoldInArea(sprayOverTheMouth(row, [this](const ToolUse& use, Touch&) { breathIsFresh(use); })), m_spray(row) {}

void MouthSpray::breathIsFresh(const ToolUse& use) const {
    TreatmentScene& scene = use.scene;
    const int tool = use.tool;
    const MouthSprayRow& spray = m_spray;
    isPlayAreaPopupOpen = true;
    if (spray.finishedIconOpacity >= 0) scene.panelTools[tool]->setOpacity(static_cast<uint8_t>(spray.finishedIconOpacity));
    scene.progressTimer->setPercentage(100);
    scene.progress_exit(0.5f, tool);
    scene.progress_complet_sound();
    // This also ends the fades that onStep started, since they run on the same node.
    endSmellPuffs(spray.smell);
    spray.mist->stopSystem();
    // The treatment is over: no pick-up and no release from now on.
    scene.toolInHand = 2;
    scene.ToolComplete_Par(spray.smell->getPosition());
    scene.settingPanel->play_vocal();
    scene.lockInput(2.61f);
    scene.touchProbe->stopAllActions();
    scene.touchProbe->setPosition(kParkingPoint);
    audio().stopEffect(scene.toolLoopSoundId);
    scene.settingPanel->ShowSettingPanel();
    scene.NormalExpression();

    Sprite* moving = scene.movingTools[tool];
    Sprite* icon = scene.panelTools[tool];
    // The flight takes 0.3 s and the pause 0.5 s, so startDischarge comes after 0.8 s. All of it
    // hangs on the moving tool: stopping that sprite's actions earlier would lose the discharge.
    moving->runAction(Sequence::create(
        Spawn::create(CallFunc::create([] { playSoundEffect("tool_back_to_place.mp3"); }),
                      MoveTo::create(0.3f, scene.toolHomePosition)),
        CallFunc::create([icon, moving] {
            icon->setVisible(true);
            moving->setVisible(false);
        }),
        DelayTime::create(0.5f), CallFunc::create([&scene] { scene.startDischarge(); })));
}

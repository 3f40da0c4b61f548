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
#include "game/treatment/tools/hit_boxes.h"
#include "game/treatment/tools/smell_puffs.h"
#include "game/treatment/treatment_scene.h"

using namespace engine;

namespace {

constexpr float kStep = 3.3333333333f;  // percent per 0.3 s over the mouth
constexpr float kFresh = 99.0f;

Vec2 mistOffset(Vec2 offset) { return {offset.x * DesignScaleX(), offset.y}; }

}  // namespace

Rect mouthSprayBox() {
    const Vec2 corner = DesignPoint(325, 465);
    return {corner.x, corner.y, 130 * DesignScaleX(), 70 * DesignScaleY()};
}

void MouthSpray::start(const ToolUse& use, Touch&) {
    TreatmentScene& scene = use.scene;
    m_row.mist->resetSystem();
    m_row.mist->setPosition(scene.movingTools[use.tool]->getPosition() + mistOffset(m_row.mistAtPickUp));
    scene.hintArrows[0]->setPosition(m_row.smell->getPosition() + Vec2(0, 30));
    scene.hintArrows[0]->setVisible(true);
    scene.toolLoopSoundId = playSoundEffect("spray.mp3", true);
}

void MouthSpray::drag(const ToolUse& use, Touch&) {
    TreatmentScene& scene = use.scene;
    use.place();
    m_row.mist->setPosition(scene.movingTools[use.tool]->getPosition() + mistOffset(m_row.mistWhileSpraying));
    // One step at a time: moves while the bar grows do nothing.
    if (!probeMeets(scene, mouthSprayBox()) || scene.progressTimer->getNumberOfRunningActions() > 0) return;
    scene.hintArrows[0]->setVisible(false);
    const float p = scene.progressTimer->getPercentage();
    if (p >= kFresh) {
        breathIsFresh(use);
        return;
    }
    m_row.smell->runAction(FadeOut::create(30.0f));
    scene.progressTimer->runAction(ProgressFromTo::create(0.3f, p, p + kStep));
}

void MouthSpray::cleanUp(const ToolUse&) { m_row.mist->stopSystem(); }

void MouthSpray::breathIsFresh(const ToolUse& use) {
    TreatmentScene& scene = use.scene;
    const int tool = use.tool;
    const MouthSprayRow& spray = m_row;
    isPlayAreaPopupOpen = true;
    if (spray.finishedIconOpacity >= 0) scene.panelTools[tool]->setOpacity(static_cast<uint8_t>(spray.finishedIconOpacity));
    scene.progressTimer->setPercentage(100);
    scene.progress_exit(0.5f, tool);
    scene.progress_complet_sound();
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
    moving->runAction(Sequence::create(
        Spawn::create(CallFunc::create([] { playSoundEffect("tool_back_to_place.mp3"); }),
                      MoveTo::create(0.3f, scene.toolHomePosition)),
        CallFunc::create([icon, moving] {
            icon->setVisible(true);
            moving->setVisible(false);
        }),
        DelayTime::create(0.5f), CallFunc::create([&scene] { scene.startDischarge(); })));
}

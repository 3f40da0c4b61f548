#include "game/treatment/tools/mouth_tools.h"

#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/particles/particle_system.h"
#include "engine/stage/engine.h"
#include "game/app/game_state.h"
#include "game/app/sound.h"
#include "game/screens/setting_panel.h"
#include "game/treatment/scene_building.h"
#include "game/treatment/tools/smell_puffs.h"
#include "game/treatment/treatment_scene.h"

using namespace engine;

ScrubSpotsRow toothBrush(const std::vector<Sprite*>* spots, ParticleSystem* bubbles, float progressPerHit) {
    ScrubSpotsRow brush;
    brush.spots = spots;
    brush.step = 7;
    brush.progressPerHit = progressPerHit;
    brush.sound = "brushing_teeth.mp3";
    brush.throttle = 2.43f;
    brush.particle = bubbles;
    return brush;
}

ScrubSpotsRow grinderRow(const std::vector<Sprite*>* spots, ParticleSystem* powder, Node* timer, float progressPerHit,
                         TreatmentScene& scene) {
    ScrubSpotsRow grinder;
    grinder.spots = spots;
    grinder.step = 7;
    grinder.progressPerHit = progressPerHit;
    grinder.box = {25, 25};
    grinder.onHit = [&scene, powder, timer](size_t) {
        if (timer->getNumberOfRunningActions() > 0) return;
        powder->setPosition(scene.touchProbe->getPosition());
        powder->resetSystem();
        timer->runAction(DelayTime::create(0.3f));
    };
    return grinder;
}

void Grinder::start(const ToolUse& use, Touch& touch) {
    ScrubSpots::start(use, touch);
    *m_soundId = playSoundEffect("cleaning_teeth.mp3", true);
    use.scene.startEyeFear();
}

void Grinder::cleanUp(const ToolUse& use) {
    ScrubSpots::cleanUp(use);
    m_powder->stopSystem();
}

ScrubSpotsRow drillRow(const std::vector<Sprite*>* spots, ParticleSystem* dust, float progressPerHit) {
    ScrubSpotsRow drill;
    drill.spots = spots;
    drill.pick = ScrubSpotsRow::Pick::FirstHitDecides;
    drill.step = 2;
    drill.progressPerHit = progressPerHit;
    drill.box = {10, 10};
    drill.particle = dust;
    drill.particleAtTool = true;
    drill.particleOffset = {-55, 130};
    drill.particleOffsetRaw = true;
    drill.particleWithThrottle = true;
    drill.throttle = 0.46f;
    drill.heldAnimation = {nullptr, 0, 0.15f, {"p4_move_tool_5_1.png", "p4_move_tool_5.png"}};
    drill.loopSound = "tooth decay drill.mp3";
    return drill;
}

namespace {

void breathIsFresh(TreatmentScene& scene, int tool, ParticleSystem* mist, ParticleSystem* smell, int iconOpacity) {
    isPlayAreaPopupOpen = true;
    if (iconOpacity >= 0) scene.panelTools[tool]->setOpacity(static_cast<uint8_t>(iconOpacity));
    scene.progressTimer->setPercentage(100);
    scene.progress_exit(0.5f, tool);
    scene.progress_complet_sound();
    endSmellPuffs(smell);
    mist->stopSystem();
    // The treatment is over: no pick-up and no release from now on.
    scene.toolInHand = 2;
    scene.ToolComplete_Par(smell->getPosition());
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

}  // namespace

HoldInAreaRow mouthSpray(TreatmentScene& scene, int tool, ParticleSystem* mist, ParticleSystem* smell,
                         int finishedIconOpacity) {
    HoldInAreaRow spray;
    spray.corner = {325, 465};
    spray.size = {130, 70};
    spray.stepPercent = 3.3333333333f;
    spray.stepTime = 0.3f;
    spray.doneAt = 99;
    spray.loopSound = "spray.mp3";
    spray.particle = mist;
    spray.particleOffset = {-50, 102};
    spray.hintAt = smell;
    spray.onStep = [smell] { smell->runAction(FadeOut::create(30.0f)); };
    spray.onFilled = [&scene, tool, mist, smell, finishedIconOpacity](Touch&) {
        breathIsFresh(scene, tool, mist, smell, finishedIconOpacity);
    };
    return spray;
}

// Patient 2's tool table: where each of the ten tools sits under the finger,
// where its working tip is and what it does; the four tools other patients
// share come from the kit. Also the boy's own rules for the pick-up and the
// release.
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/particles/particle_system.h"
#include "engine/stage/engine.h"
#include "game/app/design_fit.h"
#include "game/app/sound.h"
#include "game/patients/patient2/phase_2_boy.h"
#include "game/screens/setting_panel.h"
#include "game/treatment/scene_building.h"
#include "game/treatment/tools/mouth_spray.h"
#include "game/treatment/tools/mouth_tools.h"

using namespace engine;

namespace {

// 1 brush, 2 plucker, 3 injection, 4 tweezers, 5-7 replacement teeth, 8 grinder,
// 9 drill, 10 mouth spray.
const ToolGrip kGrips[11] = {
    {},
    {{-60, 60}, {-75, 90}},
    {.grip = {-55, 80}, .tip = {-95, 102}, .ownPickUpGrip = true, .pickUpGrip = {-60, 60}},
    {{0, 10}, {0, -120}},
    {.grip = {0, 60}, .tip = {0, 110}, .ownPickUpGrip = true, .pickUpGrip = {-60, 60}},
    {{0, 60}, {0, 20}},
    {{0, 60}, {0, 20}},
    {{0, 60}, {0, 20}},
    {.grip = {0, 120}, .tip = {0, 120}, .tipPlain = {-5, 0}},
    {{-50, 100}, {-47, 120}, true},
    {.grip = {0, 100}, .tip = {-95, 0}, .tipPlain = {0, 100}},
};

// Every hit of the brush and the grinder adds this much (23 hits a spot, six spots).
constexpr float kScrubProgress = 0.7575757576f;

}  // namespace

void Phase_2_boy::declareTools(ToolTable& tools) {
    declareSharedTools(tools, kGrips);
    declareOwnTools(tools, kGrips);
}

void Phase_2_boy::declareSharedTools(ToolTable& tools, const ToolGrip* grips) {
    ScrubSpotsRow brush = toothBrush(&brushDirt, brushBubbles, kScrubProgress);
    tools.add(1, grips[1], std::make_shared<ScrubSpots>(brush));

    ScrubSpotsRow grinding = grinder(*this, &polishSpots, grinderParticle, charBody, kScrubProgress);
    grinding.loopSoundId = &grinderSoundId;
    // The last stain goes without a burst, and the completion follows at once.
    grinding.burstOnLastClear = false;
    grinding.onAllClear = [this](Touch& touch) {
        markJobFinished(8);
        forceRelease(&touch);
        DustComplete(nullptr, 8);
        settingPanel->play_vocal();
    };
    // The boy watches the grinder (as he does the needle and the tweezers): his eyes stay put.
    tools.add(8, grips[8], std::make_shared<ScrubSpots>(grinding)).holdsGaze = true;

    ScrubSpotsRow drill = layerDrill(*this, &cavitySpots, drillDustParticle, 0.315f);
    drill.onCleared = [this](Sprite*) { touchProbe->stopAllActions(); };
    drill.onAllClear = [this](Touch& touch) {
        audio().stopEffect(toolLoopSoundId);
        forceRelease(&touch);
        completeLater(0.5f, 9, true, [this] { progress_complet_sound(); });
    };
    tools.add(9, grips[9], std::make_shared<ScrubSpots>(drill));

    tools.add(10, grips[10], std::make_shared<MouthSpray>(MouthSprayRow{sprayParticle, smellParticle, {-45, 100}, {-50, 102}, 250}));
}

void Phase_2_boy::declareOwnTools(ToolTable& tools, const ToolGrip* grips) {
    auto own = [&](int tool, std::function<void()> start, std::function<void()> drag) -> ToolRow& {
        auto row = std::make_shared<HandWrittenTool>();
        if (start) row->onStart = [start](Touch&) { start(); };
        row->onDrag = [drag](Touch&) { drag(); };
        return tools.add(tool, grips[tool], row);
    };
    own(2, [this] { startPlucker(); }, [this] { dragPlucker(); });
    // The needle and the tweezers hold the boy's gaze.
    own(3, [this] { startInjection(); }, [this] { dragInjection(); }).holdsGaze = true;
    own(4, [this] { startTweezers(); }, [this] { dragTweezers(); }).holdsGaze = true;
    for (int tool = 5; tool <= 7; ++tool) own(tool, [this, tool] { startNewTooth(tool); }, [this, tool] { dragNewTooth(tool); });
}

// A tooth held by the tweezers blocks every icon.
bool Phase_2_boy::extraPickUpGuard(int) const { return toothInTweezers == 0; }

void Phase_2_boy::cleanUpTool(int tool) {
    TreatmentScene::cleanUpTool(tool);
    // Whatever the tool: every effect stops and the arrows hide (the framework hides them).
    audio().stopEffect(grinderSoundId);
    brushBubbles->stopSystem();
    sprayParticle->stopSystem();
    grinderParticle->stopSystem();
    charBody->stopAllActions();  // the grinder's powder timer
    if (tool == 4) cleanUpTweezers();
    if (tool >= 5 && tool <= 7) toothHints[tool - 5]->setScale(0);
}

void Phase_2_boy::sendToolHome(int tool) {
    Sprite* moving = movingTools[tool];
    Sprite* icon = panelTools[tool];
    moving->runAction(Sequence::create(
        Spawn::create(CallFunc::create([] { playSoundEffect("tool_back_to_place.mp3"); }),
                      MoveTo::create(0.3f, toolHomePosition)),
        CallFunc::create([this, icon, moving] {
            // Tweezers holding a tooth stay where they landed until they are taken up again.
            if (toothInTweezers == 0) {
                icon->setVisible(true);
                moving->setVisible(false);
            }
            movingTools[3]->setTexture("p1_move_tool_6_1.png");
        })));
}

// --- shared by the injection and the tweezers ---------------------------------------

void Phase_2_boy::braceForPain() {
    unschedule("Char_EyeBlink");
    charClosedEyes->setOpacity(0);
    charOpenEyes->stopAllActions();
    charClosedEyes->stopAllActions();
    charOpenEyes->setTexture("p2_char_Sad_EB.png");
    charClosedEyes->setVisible(false);
    charOpenEyes->setVisible(true);
}

void Phase_2_boy::cry() {
    for (Sprite* tear : {charTearLeft, charTearRight})
        tear->runAction(Sequence::create(FadeTo::create(0.3f, 255), DelayTime::create(0.6f)));
}

void Phase_2_boy::dryTears() {
    for (Sprite* tear : {charTearLeft, charTearRight}) {
        tear->stopAllActions();
        tear->setOpacity(0);
    }
}

void Phase_2_boy::relaxAfterPain() {
    charClosedEyes->setOpacity(255);
    scheduleOnce([this](float) { Char_EyeBlink(); }, 1.0f, "Char_EyeBlink");
}

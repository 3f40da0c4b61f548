// Patient 4's tool table: where each of her eleven tools sits under the
// finger and where its tip is, and which behaviour works it. Brush, grinder,
// drill and spray are the kit's shared tools with her values; tissue, round
// brush and laser are scrub rows; the water jet, the plucker and tweezers and
// the cream are her own (the files beside this one).
#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/particles/particle_system.h"
#include "game/patients/patient4/phase_4_girl_2.h"
#include "game/screens/setting_panel.h"
#include "game/treatment/tools/carry_to_plate.h"
#include "game/treatment/tools/laser_beam.h"
#include "game/treatment/tools/layered_stains.h"
#include "game/treatment/tools/mouth_spray.h"
#include "game/treatment/tools/mouth_tools.h"

using namespace engine;

namespace {

ToolGrip pickedUpElsewhere(Vec2 pickUp, ToolGrip grip) {
    grip.ownPickUpGrip = true;
    grip.pickUpGrip = pickUp;
    return grip;
}

// 1 brush, 2 tissue, 3 round brush, 4 water jet, 5 drill, 6 laser, 7 stone plucker,
// 8 tweezers, 9 cream, 10 grinder, 11 mouth spray. Grips in design units; tips
// scaled, plain (true), or scaled with a plain part.
const ToolGrip kGrips[12] = {
    {},
    {{-60, 60}, {-75, 90}},
    {{0, 60}, {0, 0}},
    // The round brush waits far below the finger until the first move.
    pickedUpElsewhere({55, -820}, {{-40, 100}, {-55, 130}, true}),
    {{55, -820}, {50, 985}, true},
    {{-50, 100}, {-47, 120}, true},
    {{0, 140}, {-87, 175}, true},
    {{-85, 90}, {-65, 80}, true},
    {{-35, 20}, {-120, 35}},
    {{-25, 80}, {0, 80}, false, {-44, 0}},
    {{0, 120}, {0, 120}, false, {-5, 0}},
    {{0, 100}, {-95, 0}, false, {0, 100}},
};

// From 255 a stain layer takes 78 hits of 2; 3 x 78 x 0.4273504274 % fill the bar exactly.
constexpr float kStainProgress = 0.4273504274f;

}  // namespace

const ToolGrip& Phase_4_girl_2::grip(int tool) { return kGrips[tool]; }

void Phase_4_girl_2::declareTools(ToolTable& tools) {
    // Every job of hers completes at once, the release first.
    auto completes = [this](int tool) { return [this, tool](Touch& touch) { completeNow(&touch, tool); }; };

    // The brush's bubbles rise anew only when its sound starts again, and each sound plays out.
    ScrubSpotsRow brush = toothBrush(&brushDirt, brushBubbles, 0.7575757576f);
    brush.particleWithSound = true;
    brush.soundStopsPrevious = false;
    brush.onAllClear = completes(1);
    tools.add(1, kGrips[1], std::make_shared<ScrubSpots>(brush));

    // The tissue wipes the water anywhere on it, one step of opacity per move:
    // 155 moves of 0.6451612903 % from 255 to 100 fill the bar exactly.
    ScrubSpotsRow tissue;
    tissue.spots = &waterInMouth;
    tissue.wholeSpot = true;
    tissue.step = 1;
    tissue.progressPerHit = 0.6451612903f;
    tissue.sound = "tissue rub 2.mp3";
    tissue.throttle = 0.55f;
    tissue.soundStopsPrevious = false;
    // Its icon stays in the panel while it is used.
    tissue.onStart = [this] { panelTools[2]->setVisible(true); };
    tissue.onCleared = [this](Sprite*) {
        mouthWater->stopAllActions();
        mouthWater->setScale(0);
    };
    tissue.onAllClear = completes(2);
    tools.add(2, kGrips[2], std::make_shared<ScrubSpots>(tissue));

    // The round brush, the drill and the laser each turn one layer of the stains into
    // the next (the laser's into nothing): the first stain hit decides each event.
    auto stainTool = [this](size_t layer, ScrubSpotsRow scrub) {
        return std::make_shared<LayeredStains>(LayeredStainsRow{&stainGroupsByStain, layer, std::move(scrub)});
    };
    ScrubSpotsRow roundBrush;
    roundBrush.pick = ScrubSpotsRow::Pick::FirstHitDecides;
    roundBrush.step = 2;
    roundBrush.box = {10, 10};
    roundBrush.progressPerHit = kStainProgress;
    roundBrush.sound = "brush_hair_round.mp3";
    roundBrush.throttle = 0.46f;
    roundBrush.soundStopsPrevious = false;
    roundBrush.particle = drillDustParticle;
    roundBrush.particleWithSound = true;
    roundBrush.onAllClear = completes(3);
    tools.add(3, kGrips[3], stainTool(0, roundBrush));

    auto jet = std::make_shared<HandWrittenTool>();
    jet->onStart = [this](Touch&) { startWaterJet(); };
    jet->onDrag = [this](Touch& touch) { dragWaterJet(touch); };
    tools.add(4, kGrips[4], jet);

    ScrubSpotsRow drill = layerDrill(*this, nullptr, drillDustParticle, kStainProgress);
    drill.onAllClear = completes(5);
    tools.add(5, kGrips[5], stainTool(1, drill));

    // The laser's beam flares at a hit unless a flare runs.
    ScrubSpotsRow laser;
    laser.pick = ScrubSpotsRow::Pick::FirstHitDecides;
    laser.step = 2;
    laser.box = {10, 10};
    laser.progressPerHit = kStainProgress;
    laser.heldAnimation = {"p1_move_tool_3_", 4, 0.15f};
    laser.loopSound = "laser.mp3";
    laser.onHit = [this] { flareLaserBeam(laserBeam); };
    laser.onAllClear = completes(6);
    tools.add(6, kGrips[6], stainTool(2, laser));

    // The plucker and the tweezers take what the probe meets and drop it on the plate's
    // arrow once the plate is in; the last item completes the job at once.
    for (int tool : {7, 8}) {
        const bool stones = tool == 7;
        CarryToPlateRow carry;
        carry.pieces = stones ? &pluckerStones : &foodBits;
        carry.wholePiece = true;
        carry.dropsOnArrow = true;
        carry.raisesTool = false;
        carry.plate = &girlPlate;
        carry.load = stones ? plateStone : plateFood;
        carry.pickSound = stones ? "pick_up_tool.mp3" : "pick_up_food.mp3";
        carry.holdingImage = stones ? "p4_move_tool_7_1.png" : "p1_move_tool_4_2.png";
        carry.emptyImage = stones ? "p4_move_tool_7.png" : "p1_move_tool_4_1.png";
        carry.progressPerDrop = stones ? 25.0f : 33.3333333333f;
        carry.progressTime = 0.5f;
        carry.onStart = [this] { startEyeFear(); };
        carry.onLastDrop = completes(tool);
        carry.keepsPlateWhenDone = true;
        carry.holding = stones ? &stoneHeld : &foodHeld;
        carry.heldPiece = stones ? &heldStone : &heldFood;
        carry.delivered = stones ? &stonesDelivered : &foodDelivered;
        carry.droppedFlags = stones ? stoneDone.data() : foodDone.data();
        // She watches the plucker and the tweezers, her eyes darting about.
        tools.add(tool, kGrips[tool], std::make_shared<CarryToPlate>(carry)).holdsGaze = true;
    }

    auto cream = std::make_shared<HandWrittenTool>();
    cream->onStart = [this](Touch&) { startCream(); };
    cream->onDrag = [this](Touch& touch) { dragCream(touch); };
    tools.add(9, kGrips[9], cream);

    // The grinder wears the cream away with the roughness.
    ScrubSpotsRow grinding = grinder(*this, &grinderDirt, grinderParticle, charBody, 1.5053768297f);
    grinding.wornAlong = &creamSpots;
    grinding.onAllClear = completes(10);
    tools.add(10, kGrips[10], std::make_shared<ScrubSpots>(grinding)).holdsGaze = true;

    // The spray's mist sits at one place from it throughout; its icon keeps its opacity.
    tools.add(11, kGrips[11],
              std::make_shared<MouthSpray>(MouthSprayRow{sprayParticle, smellParticle, {-50, 102}, {-50, 102}, -1}));
}

void Phase_4_girl_2::cleanUpTool(int tool) {
    TreatmentScene::cleanUpTool(tool);
    // Whatever the tool: the throttles' timers, the particles, the grinder's timer on
    // the body, the laser's glow and the tool's own animation.
    touchProbe->stopAllActions();
    grinderParticle->stopSystem();
    charBody->stopAllActions();
    brushBubbles->stopSystem();
    drillDustParticle->stopSystem();
    sprayParticle->stopSystem();
    restLaserBeam(laserBeam);
    movingTools[tool]->stopAllActions();
}

void Phase_4_girl_2::completeNow(Touch* touch, int tool) {
    DustComplete(touch, tool);
    settingPanel->play_vocal();
}

void Phase_4_girl_2::addProgressOver(float percent, float seconds) {
    const float p = progressTimer->getPercentage();
    progressTimer->runAction(ProgressFromTo::create(seconds, p, p + percent));
}


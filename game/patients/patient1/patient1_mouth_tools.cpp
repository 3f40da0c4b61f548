// The tools that work in the boy's mouth: the brush and the round brush scrub
// dirt away, the laser shrinks dark spots, the tweezers carry three pieces of
// dirt to the plate. All four are rows of the shared tool kit.
#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "game/patients/patient1/phase_1_boy_1.h"
#include "game/treatment/tools/carry_to_plate.h"
#include "game/treatment/tools/laser_beam.h"
#include "game/treatment/tools/mouth_tools.h"

using namespace engine;

void phase_1_boy_1::declareMouthTools(ToolTable& tools, const ToolGrip* grips) {
    tools.add(1, grips[1], std::make_shared<ScrubSpots>(toothBrush(&brushDirt, brushBubbles, 100.0f / 132.0f)));

    ScrubSpotsRow roundBrush;
    roundBrush.spots = &roundBrushDirt;
    roundBrush.step = 3;
    roundBrush.progressPerHit = 0.318f;
    roundBrush.sound = "brush_hair_round.mp3";
    roundBrush.throttle = 0.46f;
    roundBrush.particle = roundBrushDirtParticle;  // the black dirt flies off beside the brush
    roundBrush.particleAtTool = true;
    roundBrush.particleOffset = {-90, 50};
    roundBrush.hitAnimation = {"p1_move_tool_2_", 8, 0.2f};
    tools.add(2, grips[2], std::make_shared<ScrubSpots>(roundBrush));

    ScrubSpotsRow laser;
    laser.spots = &laserDirt;
    laser.measure = ScrubSpotsRow::Measure::Scale;
    laser.workedFrom = 0.1f;
    laser.clearedAt = 0.1f + 1e-4f;  // room for float steps
    laser.step = 0.01f;
    laser.progressPerHit = 100.0f / 360.0f;
    laser.box = {130, 110};
    laser.heldAnimation = {"p1_move_tool_3_", 4, 0.15f};
    laser.loopSound = "laser.mp3";
    laser.burstOnClear = false;
    laser.onHit = [this] { flareLaserBeam(laserBeam); };
    tools.add(3, grips[3], std::make_shared<ScrubSpots>(laser));

    CarryToPlateRow tweezers;
    tweezers.pieces = &pluckerDirt;
    tweezers.plate = &boyPlate;
    tweezers.load = plateDirt;
    tweezers.pickSound = "tweezers_pick.mp3";
    tweezers.holdingImage = "p1_move_tool_4_2.png";
    tweezers.emptyImage = "p1_move_tool_4_1.png";
    tweezers.progressPerDrop = 33.33f;
    tweezers.releaseLock = 0.9f;
    tweezers.holding = &tweezersHolding;
    tweezers.heldPiece = &heldDirtNumber;
    tweezers.delivered = &pluckedCount;
    tools.add(4, grips[4], std::make_shared<CarryToPlate>(tweezers)).holdsGaze = true;
}

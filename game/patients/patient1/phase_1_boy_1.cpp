/*
 * Fills in the steps that TreatmentScene leaves to patient 1: the profile is handed over at
 * construction, and the overrides add the boy's own parts. The laser beam and the x-ray lens
 * become children of moving tools 3 and 5, so they travel with them. The two particle systems
 * belong to the scene itself and wait, stopped, at the parking point.
 */
#include "game/patients/patient1/phase_1_boy_1.h"

#include "engine/actions/composite_actions.h"
#include "engine/particles/particle_system.h"
#include "game/app/design_fit.h"
#include "game/app/game_state.h"
#include "game/patients/patient1/patient1_profile.h"
#include "game/treatment/scene_building.h"
#include "game/treatment/tools/laser_beam.h"

using namespace engine;

phase_1_boy_1::phase_1_boy_1() : TreatmentScene(patient1Profile()) {}

std::shared_ptr<Scene> phase_1_boy_1::createScene() { return createTreatmentScene<phase_1_boy_1>(); }

void phase_1_boy_1::buildPatient() { create_boy_character_zoom(); }

// Tool 3 gives "p1_move_tool_3_1.png", tool 5 gives "p1_move_tool_5.png".
std::string phase_1_boy_1::movingToolImage(int tool) const {
    // The tools with frame animations name their first frame "_1".
    const bool animated = tool == 2 || tool == 3 || tool == 4 || tool == 6;
    return "p1_move_tool_" + std::to_string(tool) + (animated ? "_1.png" : ".png");
}

void phase_1_boy_1::buildToolChildren() {
    laserBeam = addLaserBeam(movingTools[3]);

    const Size scanner = movingTools[5]->getContentSize();
    xrayLens = addSprite(movingTools[5], "p1_xray_trans.png", -1, "xrayLens",
                         {scanner.width / 2, scanner.height - 110}, 1.0f);
}

void phase_1_boy_1::buildToolParticles() {
    auto parked = [this](const char* file, const char* name) {
        auto system = ParticleSystem::create(file);
        system->setScale(DesignScale());
        system->setPosition(kParkingPoint);
        system->stopSystem();
        return addChild(std::move(system), 49, name);
    };
    brushBubbles = parked("brushTeethBubbles.plist", "brushBubbles");
    roundBrushDirtParticle = parked("BlackDirt.plist", "roundBrushDirtParticle");
}

void phase_1_boy_1::storeFixedPoints() {
    // The cuts run from top to bottom, y 525 down to 355 in design units.
    cutPoints = {DesignPoint(421, 525), DesignPoint(428, 476), DesignPoint(425, 408), DesignPoint(406, 355)};
}

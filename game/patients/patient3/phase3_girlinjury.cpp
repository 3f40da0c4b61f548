/*
 * Gives the treatment framework what is particular to this girl: her profile, the pictures of the
 * tools in the hand, and the extra nodes and particles the tools need. The work goes through
 * overrides of TreatmentScene's build hooks, which leave their results in members for the tool
 * code.
 */
#include "game/patients/patient3/phase3_girlinjury.h"

#include "engine/particles/particle_system.h"
#include "game/app/design_fit.h"
#include "game/app/game_state.h"
#include "game/patients/patient3/patient3_profile.h"
#include "game/treatment/scene_building.h"

using namespace engine;

Phase3_girlinjury::Phase3_girlinjury() : TreatmentScene(patient3Profile()) {}

std::shared_ptr<Scene> Phase3_girlinjury::createScene() { return createTreatmentScene<Phase3_girlinjury>(); }

void Phase3_girlinjury::buildPatient() { create_girl_character_zoom(); }

std::string Phase3_girlinjury::movingToolImage(int tool) const {
    static const char* const kImages[8] = {
        "",
        "p1_move_tool_1.png",
        "p1_move_tool_2_1.png",
        "p3_move_tool_3.png",
        "p3_move_tool_4.png",
        "p3_move_tool_5.png",
        "p1_move_tool_6_5.png",
        "p3_panel_tool_7.png",  // the braces look the same in the panel and in the hand
    };
    // Unchecked index: tool must be 0 to 7. Slot 0 is a filler so that tool 5 reads entry 5.
    return kImages[tool];
}

// Needs movingTools[5] and [6] to exist already, since both are dereferenced here.
void Phase3_girlinjury::buildToolChildren() {
    // The syringe is held needle up.
    movingTools[6]->setFlippedY(true);
    // As a child of the tool, the beam follows it without code of its own.
    laserBeam = addSprite(movingTools[5], "p3_Lazer_Effect.png", 50, "laserBeam", {7, 207}, DesignScale());
    laserBeam->setAnchorPoint({0.9f, 0.5f});
    buildBucket();
    buildHints();
    buildPlate();
}

// Both systems start stopped at the parking point, so nothing emits until a tool restarts them.
// The scene owns them; the members only point.
void Phase3_girlinjury::buildToolParticles() {
    auto parked = [this](const char* file, const char* name) {
        auto system = ParticleSystem::create(file);
        system->setScale(CustomScaleX, DesignScaleY());
        system->setPosition(kParkingPoint);
        system->stopSystem();
        return addChild(std::move(system), 49, name);
    };
    bubblesParticle = parked("brushTeethBubbles.plist", "bubblesParticle");
    blackDirtParticle = parked("BlackDirt.plist", "blackDirtParticle");
}

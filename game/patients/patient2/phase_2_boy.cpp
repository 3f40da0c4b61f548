/*
 * Fills in the treatment framework's steps for one patient: the patient view, the picture each
 * tool shows in hand, the moving parts of tool 8, the particle systems and the injection points.
 * The overrides only build and store; tool logic reads the results later through the member
 * pointers. Those pointers are raw and non-owning, since each node belongs to the parent it was
 * added to. The tool parts hang on movingTools[8], so that sprite must exist before they are
 * built.
 */
#include "game/patients/patient2/phase_2_boy.h"

#include "engine/actions/composite_actions.h"
#include "engine/particles/particle_system.h"
#include "game/app/design_fit.h"
#include "game/app/game_state.h"
#include "game/patients/patient2/patient2_profile.h"
#include "game/treatment/scene_building.h"

using namespace engine;

Phase_2_boy::Phase_2_boy() : TreatmentScene(patient2Profile()) {}

std::shared_ptr<Scene> Phase_2_boy::createScene() { return createTreatmentScene<Phase_2_boy>(); }

void Phase_2_boy::buildPatient() { create_boy_character_zoom(); }

std::string Phase_2_boy::movingToolImage(int tool) const {
    // Slot 0 is a filler so the tool number indexes directly. File numbers don't follow tool
    // numbers: tool 8 shows p4_move_tool_10.png.
    static const char* const images[11] = {
        "",
        "p4_move_tool_1.png",
        "p2_move_tool_2.png",
        "p1_move_tool_6_1.png",
        "p2_move_tool_4.png",
        "p2_panel_tool_5.png",
        "p2_panel_tool_6.png",
        "p2_panel_tool_7.png",
        "p4_move_tool_10.png",
        "p4_move_tool_5.png",
        "p4_move_tool_11.png",
    };
    // Anything outside 1 to 10 gives an empty name instead of reading past the array.
    return tool >= 1 && tool <= 10 ? images[tool] : "";
}

void Phase_2_boy::buildToolChildren() {
    // The grinder's disc and burr spin behind it all along.
    auto spinning = [this](const char* image, const char* name, Vec2 at, float scale) {
        Sprite* part = addSprite(movingTools[8], image, -1, name, at, scale);
        // One full turn per 0.1 s, ten a second, repeated without end.
        part->runAction(Repeat::create(RotateBy::create(0.1f, 360.0f), Repeat::kForever));
        return part;
    };
    grinderDisc = spinning("p4_grainder_Effect.png", "grinderDisc", {40, 264}, 0.7f);
    grinderHead = spinning("p4_move_tool_10_1.png", "grinderHead", {39, 259}, 1.0f);
}

void Phase_2_boy::buildToolParticles() {
    auto particle = [this](const char* file, const char* name, Vec2 scale, Vec2 at) {
        auto system = ParticleSystem::create(file);
        system->setScale(scale.x, scale.y);
        system->setPosition(at);
        // Stopped at once, so nothing is emitted until a tool restarts the system.
        system->stopSystem();
        return addChild(std::move(system), 49, name);
    };
    brushBubbles = particle("brushTeethBubbles.plist", "brushBubbles", {1, 1}, kParkingPoint);
    grinderParticle = particle("boneDrill.plist", "grinderParticle", {CustomScaleX * 0.85f, DesignScaleY() * 0.85f},
                               kParkingPoint);
    // Mirrored: the mist blows to the left, out of the nozzle.
    sprayParticle = particle("spray.plist", "sprayParticle", {-CustomScaleX, DesignScaleY()}, {0, 0});
    drillDustParticle = particle("BlackDirt.plist", "drillDustParticle", {CustomScaleX, DesignScaleY()}, kParkingPoint);
}

void Phase_2_boy::storeFixedPoints() {
    // The extra 10 is added after the design conversion, so it stays unscaled.
    injectionTargets = {DesignPoint(434, 374) + Vec2(0, 10), DesignPoint(333, 656) + Vec2(0, 10),
                        DesignPoint(516, 644) + Vec2(0, 10)};
}

/*
 * Supplies the treatment framework with this patient's own pieces: the profile goes to the base
 * constructor, and the overrides build the girl, name each tool's image and hang particles and
 * sprites on the tools or the scene. The raw pointers kept here are what the tool code later
 * places, restarts and stops, so these nodes must exist before a tool is used.
 */
#include "game/patients/patient4/phase_4_girl_2.h"

#include "engine/actions/composite_actions.h"
#include "engine/particles/particle_system.h"
#include "game/app/design_fit.h"
#include "game/app/game_state.h"
#include "game/patients/patient4/patient4_profile.h"
#include "game/treatment/scene_building.h"
#include "game/treatment/tools/laser_beam.h"

using namespace engine;

Phase_4_girl_2::Phase_4_girl_2() : TreatmentScene(patient4Profile()) {}

std::shared_ptr<Scene> Phase_4_girl_2::createScene() { return createTreatmentScene<Phase_4_girl_2>(); }

void Phase_4_girl_2::buildPatient() { create_girl_character_zoom(); }

Vec2 Phase_4_girl_2::plateInPlace() { return DesignPoint(100, 320); }
// Derived from the place above, so the two stay level and 600 apart; the 600 itself is not put
// through DesignPoint.
Vec2 Phase_4_girl_2::plateOutPlace() { return plateInPlace() + Vec2(-600, 0); }

std::string Phase_4_girl_2::movingToolImage(int tool) const {
    // The laser and the tweezers are patient 1's, shown with their first frame.
    if (tool == 6) return "p1_move_tool_3_1.png";
    // Also the empty tweezers' image in the tool table: change both together.
    if (tool == 8) return "p1_move_tool_4_1.png";
    return "p4_move_tool_" + std::to_string(tool) + ".png";
}

void Phase_4_girl_2::buildToolChildren() {
    // All drawn behind their tools.
    auto pour = ParticleSystem::create("waterPour.plist");
    // The negative x scale mirrors the stream. As a child of the jet it moves with it, and it
    // stays stopped until washStain restarts it.
    pour->setScale(-DesignScaleX(), DesignScaleY());
    pour->setPosition(135, 2013);
    pour->stopSystem();
    waterPourParticle = movingTools[4]->addChild(std::move(pour), -1, "waterPourParticle");

    laserBeam = addLaserBeam(movingTools[6]);

    grinderDisc = addSprite(movingTools[10], "p4_grainder_Effect.png", -1, "grinderDisc", {40, 264}, 0.7f);
    grinderHead = addSprite(movingTools[10], "p4_move_tool_10_1.png", -1, "grinderHead", {39, 259}, 1.0f);
    // One turn per 0.1 s, run on these two sprites and not on movingTools[10], whose actions
    // cleanUpTool stops.
    for (Sprite* spinning : {grinderDisc, grinderHead})
        spinning->runAction(Repeat::create(RotateBy::create(0.1f, 360.0f), Repeat::kForever));
}

void Phase_4_girl_2::buildToolParticles() {
    auto particle = [this](const char* file, const char* name, float scale) {
        auto system = ParticleSystem::create(file);
        system->setScale(CustomScaleX * scale, DesignScaleY() * scale);
        system->setPosition(kParkingPoint);
        system->stopSystem();
        return addChild(std::move(system), 49, name);
    };
    brushBubbles = particle("brushTeethBubbles.plist", "brushBubbles", 1.0f);
    grinderParticle = particle("boneDrill.plist", "grinderParticle", 0.85f);
    // Mirrored, and left emitting at the scene's origin until the spray first places it.
    auto spray = ParticleSystem::create("spray.plist");
    spray->setScale(-CustomScaleX, DesignScaleY());
    sprayParticle = addChild(std::move(spray), 49, "sprayParticle");
    drillDustParticle = particle("BlackDirt.plist", "drillDustParticle", 1.0f);
}

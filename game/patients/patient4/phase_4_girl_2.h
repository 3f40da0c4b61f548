#pragma once
// Patient 4, a girl: eleven tools. Brush, tissue, round brush, water jet,
// drill and laser work on plaque, the water in her mouth and three layered
// stains; the stone plucker and the tweezers carry stones and food bits to a
// plate; cream, grinder and mouth spray finish the treatment.
//
// The framework (TreatmentScene) runs the tool cycle from patient 4's profile
// and the tool table declared here: most tools are the kit's (game/treatment/
// tools) with her values; the water jet, the plate carriers and the cream are
// her own work.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/touch.h"
#include "engine/nodes/scene.h"
#include "game/treatment/tools/plate.h"
#include "game/treatment/treatment_scene.h"

namespace engine {
class ParticleSystem;
}

class Phase_4_girl_2 : public TreatmentScene {
public:
    Phase_4_girl_2();
    static std::shared_ptr<engine::Scene> createScene();

    /// The chair view, the close-up face with its targets and stains, the table,
    /// the tool panel and the plate; starts the intro.
    void create_girl_character_zoom();

    static constexpr int kStains = 3;
    static constexpr int kStainLayers = 3;
    static constexpr int kStones = 4;
    static constexpr int kFoodBits = 3;

    // --- the girl's own nodes ----------------------------------------------------
    engine::Sprite* chair = nullptr;
    engine::Sprite* girlSeated = nullptr;
    engine::Sprite* mouthPart = nullptr;
    engine::Sprite* mouthWater = nullptr;             // tool 2
    std::vector<engine::Sprite*> waterInMouth;        // mouthWater, as the tissue's one spot
    engine::ParticleSystem* smellParticle = nullptr;  // tool 11
    std::vector<engine::Sprite*> brushDirt;           // tool 1
    std::vector<engine::Sprite*> foodBits;            // tool 8
    std::vector<engine::Sprite*> grinderDirt;         // tool 10
    std::vector<engine::Sprite*> creamSpots;          // tools 9, 10
    std::vector<engine::Sprite*> pluckerStones;       // tool 7
    /// stainGroups[g][s]: stain g, layer s (tools 3 to 6).
    std::array<std::array<engine::Sprite*, kStainLayers>, kStains> stainGroups{};
    /// stainLayers[s][g] = stainGroups[g][s]: one layer of every stain; and the groups
    /// as the layered-stain tools take them.
    std::array<std::vector<engine::Sprite*>, kStainLayers> stainLayers;
    std::vector<std::vector<engine::Sprite*>> stainGroupsByStain;
    engine::Sprite* plate = nullptr;
    engine::Sprite* plateStone = nullptr;
    engine::Sprite* plateFood = nullptr;
    /// The plate the plucker and the tweezers carry to: it slides in from the left for each item.
    Plate girlPlate;

    engine::ParticleSystem* waterPourParticle = nullptr;  // on movingTools[4]
    engine::Sprite* laserBeam = nullptr;                  // on movingTools[6]
    engine::Sprite* grinderDisc = nullptr;                // on movingTools[10]
    engine::Sprite* grinderHead = nullptr;                // on movingTools[10]
    engine::ParticleSystem* brushBubbles = nullptr;
    engine::ParticleSystem* grinderParticle = nullptr;
    engine::ParticleSystem* sprayParticle = nullptr;
    engine::ParticleSystem* drillDustParticle = nullptr;

    /// The icons' slots (screen units), their homes in the panel.
    std::vector<engine::Vec2> panelSlots;  // 1..11

    // --- the tools' state ----------------------------------------------------------
    std::array<int, kStains> stainWashed{};
    int washingStain = 0;
    std::array<int, kStones> stoneDone{};
    int stoneHeld = 0;
    int heldStone = 0;
    int stonesDelivered = 0;
    std::array<int, kFoodBits> foodDone{};
    int foodHeld = 0;
    int heldFood = 0;
    int foodDelivered = 0;
    int lastCreamSpot = 0;
    /// The move that started a completion which runs later (tools 4 and 9): a copy,
    /// as the engine's touch is gone by the time the completion runs.
    engine::Touch savedTouch;

    /// Where the plate waits for the plucker and the tweezers, and where it hides.
    static engine::Vec2 plateInPlace();
    static engine::Vec2 plateOutPlace();

    /// Where tool n sits under the finger and where its tip is.
    static const ToolGrip& grip(int tool);

protected:
    void buildPatient() override;
    std::string movingToolImage(int tool) const override;
    void buildToolChildren() override;
    void buildToolParticles() override;
    void declareTools(ToolTable& tools) override;

    void cleanUpTool(int tool) override;

private:
    void buildRig();
    void buildTargets();
    void buildStains();
    void buildToolPanel();
    void buildPlate();
    void startWaterMovement();

    void addProgressOver(float percent, float seconds);
    /// A finished job: the completion step with this move, and a praise vocal.
    void completeNow(engine::Touch* touch, int tool);

    // Tool 4.
    void startWaterJet();
    void dragWaterJet(engine::Touch& touch);
    void washStain(int stain, engine::Touch& touch);
    // Tool 9.
    void startCream();
    void dragCream(engine::Touch& touch);
};

#pragma once
// Patient 2, a boy with plaque, tartar stones, three decayed teeth, stains,
// cavities and bad breath: ten tools. Tooth brush, plucker, injection and
// tweezers that pull the decayed teeth onto the plate; three replacement teeth
// (in any order); grinder, drill and mouth spray.
//
// The framework (TreatmentScene) runs the tool cycle from patient 2's profile;
// this class builds the boy's scene and holds what his tools do that no other
// patient does.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/nodes/scene.h"
#include "game/treatment/treatment_scene.h"

namespace engine {
class ParticleSystem;
}

class Phase_2_boy : public TreatmentScene {
public:
    Phase_2_boy();
    static std::shared_ptr<engine::Scene> createScene();

    /// The chair view, the close-up face with its targets, the table, the tool
    /// panel and the plate; starts the intro.
    void create_boy_character_zoom();
    /// The uvula swings and stretches (every 10 s).
    void tonsil_action();

    // --- the boy's own nodes -------------------------------------------------------
    engine::Sprite* chair = nullptr;
    engine::Sprite* boySeated = nullptr;
    engine::Sprite* uvula = nullptr;
    engine::ParticleSystem* smellParticle = nullptr;  // the bad breath (tool 10 ends it)
    std::vector<engine::Sprite*> decayedTeeth;        // tools 3 and 4
    std::vector<engine::Sprite*> newTeeth;            // tools 5 to 7, tags 5, 6, 7
    std::vector<engine::Sprite*> toothHints;          // the gaps' blinking outlines
    std::vector<engine::Sprite*> brushDirt;           // tool 1
    std::vector<engine::Sprite*> tartarStones;        // tool 2
    std::vector<engine::Sprite*> cavitySpots;         // tool 9
    std::vector<engine::Sprite*> polishSpots;         // tool 8
    engine::Sprite* plate = nullptr;
    std::vector<engine::Sprite*> plateTeeth;  // a pulled tooth lying on the plate
    engine::Sprite* grinderDisc = nullptr;    // on movingTools[8]
    engine::Sprite* grinderHead = nullptr;    // on movingTools[8]
    engine::ParticleSystem* brushBubbles = nullptr;
    engine::ParticleSystem* grinderParticle = nullptr;
    engine::ParticleSystem* sprayParticle = nullptr;
    engine::ParticleSystem* drillDustParticle = nullptr;

    /// Where the three injections go (screen units); an injected one is parked.
    std::array<engine::Vec2, 3> injectionTargets{};

    // --- the tools' state ------------------------------------------------------------
    int stonePluckBusy = 0;
    int stonesPlucked = 0;
    int injectionBusy = 0;
    int injectionsDone = 0;
    int toothInTweezers = 0;
    int pulledTooth = 0;
    int teethOnTray = 0;
    int newTeethPlaced = 0;
    unsigned grinderSoundId = 0;

protected:
    void buildPatient() override;
    std::string movingToolImage(int tool) const override;
    void buildToolChildren() override;
    void buildToolParticles() override;
    void storeFixedPoints() override;

    bool extraPickUpGuard(int tool) const override;
    bool pickUpOwnWay(engine::Touch& touch) override;
    void declareTools(ToolTable& tools) override;
    void cleanUpTool(int tool) override;
    void sendToolHome(int tool) override;

private:
    void buildRig();
    void buildTargets();
    void buildPlate();

    /// Tools 1, 8, 9 and 10, from the kit's shared tools.
    void declareSharedTools(ToolTable& tools, const ToolGrip* grips);
    /// Patient 2's own tools: plucker, injection, tweezers, the replacement teeth.
    void declareOwnTools(ToolTable& tools, const ToolGrip* grips);
    /// The boy braces himself: no blinking, sad open eyes (injection, tweezers).
    void braceForPain();
    /// Tears well up / dry.
    void cry();
    void dryTears();
    /// Blinking again a second after the pain (the eyes shut first).
    void relaxAfterPain();

    // Tool 2.
    void startPlucker();
    void dragPlucker();
    void pluckStone(int k);
    // Tool 3.
    void startInjection();
    void dragInjection();
    void inject(int k);
    // Tool 4.
    void startTweezers();
    void dragTweezers();
    void takeHoldOfTooth(int k);
    void putOnPlate();
    /// The arrow over the plate, once it has slid in.
    void showPlateArrow();
    void cleanUpTweezers();
    // Tools 5 to 7.
    void startNewTooth(int tool);
    void dragNewTooth(int tool);
    void fitTooth(int tool, int gap);
};

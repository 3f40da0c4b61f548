#pragma once
// Patient 1, a boy: nine tools. Brush, round brush, laser and tweezers work in
// the mouth; the x-ray scanner finds the sore spot and opens a close-up of the
// teeth, where injection, cutter, cotton ball and cream are used.
//
// The framework (TreatmentScene) runs the tool cycle from patient 1's profile;
// this class builds the boy's scene and holds the tools' own work.
#include <array>
#include <memory>
#include <vector>

#include "engine/nodes/scene.h"
#include "game/treatment/treatment_scene.h"

namespace engine {
class ParticleSystem;
}

class phase_1_boy_1 : public TreatmentScene {
public:
    phase_1_boy_1();
    static std::shared_ptr<engine::Scene> createScene();

    /// The chair view, the close-up face with its targets, the table, the tool
    /// panel and the plate; starts the intro and builds the close-up popup.
    void create_boy_character_zoom();
    /// The uvula swings and stretches (every 10 s).
    void tonsil_action();
    /// The close-up popup of the teeth, built at scale 0 (tools 6 to 9 work in it).
    void cutter_popup();

    // --- the boy's own nodes -------------------------------------------------------
    engine::Sprite* chair = nullptr;
    engine::Sprite* boySeated = nullptr;
    engine::Sprite* uvula = nullptr;
    std::vector<engine::Sprite*> brushDirt;       // tool 1
    std::vector<engine::Sprite*> roundBrushDirt;  // tool 2
    std::vector<engine::Sprite*> laserDirt;       // tool 3
    std::vector<engine::Sprite*> pluckerDirt;     // tool 4
    engine::Sprite* injectionMark = nullptr;
    engine::Sprite* plate = nullptr;
    engine::Sprite* plateDirt = nullptr;
    engine::Sprite* plateCotton = nullptr;
    std::vector<engine::Sprite*> cottonBalls;  // on the cotton holder, panelTools[8]
    engine::Sprite* laserBeam = nullptr;       // on movingTools[3]
    engine::Sprite* xrayLens = nullptr;        // on movingTools[5]
    engine::ParticleSystem* brushBubbles = nullptr;
    engine::ParticleSystem* roundBrushDirtParticle = nullptr;

    // The close-up popup.
    engine::Layer* teethPopupLayer = nullptr;
    engine::Sprite* popupTeeth = nullptr;
    engine::Sprite* popupGumFlap = nullptr;
    engine::Sprite* popupPus = nullptr;
    engine::Sprite* popupSkinCut = nullptr;
    engine::Sprite* popupCutterGuide = nullptr;
    engine::Sprite* popupCream = nullptr;
    engine::Sprite* popupTargetHint = nullptr;

    /// Where the cutter makes its four cuts.
    std::array<engine::Vec2, 4> cutPoints{};

    // --- the tools' state ------------------------------------------------------------
    int tweezersHolding = 0;
    int heldDirtNumber = 0;
    int pluckedCount = 0;
    int injectionDone = 0;
    int cutsDone = 0;
    int cottonDirty = 0;
    int creamDone = 0;

protected:
    void buildPatient() override;
    std::string movingToolImage(int tool) const override;
    void buildToolChildren() override;
    void buildToolParticles() override;
    void storeFixedPoints() override;

    bool extraPickUpGuard(int tool) const override;
    bool usesProgressBar(int tool) const override;
    bool skipsEyeNudge(int tool) const override;
    void startTool(int tool, engine::Touch& touch) override;
    void dragTool(int tool, engine::Touch& touch) override;
    void cleanUpTool(int tool) override;

private:
    void buildRig();
    void buildTargets();
    void buildToolPanel();
    void buildPlate();
    void startIntro();
    /// Puts movingTools[tool] under the finger with the tool's grip offset.
    void placeTool(int tool);
    /// Puts touchProbe at the tool's working tip.
    void placeProbe(int tool);
};

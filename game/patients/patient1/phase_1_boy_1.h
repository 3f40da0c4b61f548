#pragma once
// Patient 1, a boy: nine tools. Brush, round brush, laser and tweezers work in
// the mouth; the x-ray scanner finds the sore spot and opens a close-up of the
// teeth, where injection, cutter, cotton ball and cream are used.
//
// The framework (TreatmentScene) runs the tool cycle from patient 1's profile
// and the tool table declared here: tools 1 to 3 scrub spots, the tweezers
// carry to the plate, the cotton wipes and carries, all on the shared tool kit
// (game/treatment/tools); the x-ray scanner, injection, cutter and cream are
// the boy's own work.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/nodes/scene.h"
#include "game/treatment/tools/plate.h"
#include "game/treatment/tools/popup_stage.h"
#include "game/treatment/tools/scrub_spots.h"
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

    /// The x-ray window following the scanner, while it searches.
    engine::Sprite* xrayWindow = nullptr;

    /// Where the cutter makes its four cuts.
    std::array<engine::Vec2, 4> cutPoints{};

    /// The skeleton picture inside `rect` (pixels, y from the top), seen through
    /// the soft-edged mask. A new sprite, not added anywhere.
    std::shared_ptr<engine::Sprite> getMaskedSprite(engine::Rect rect) const;
    /// The close-up popup: it grows from the middle of the screen and shrinks away.
    PopupStage teethPopup;
    /// The plate the tweezers and the cotton carry to.
    Plate boyPlate;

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

    void declareTools(ToolTable& tools) override;
    bool extraPickUpGuard(int tool) const override;
    void cleanUpTool(int tool) override;
    bool pickUpOwnWay(engine::Touch& touch) override;

private:
    void buildRig();
    void buildTargets();
    void buildToolPanel();
    void buildPlate();

    // Tools 1 to 4 (patient1_mouth_tools.cpp).
    void declareMouthTools(ToolTable& tools, const ToolGrip* grips);
    // Tool 5.
    void startScanner(engine::Touch& touch);
    void dragScanner(engine::Touch& touch);
    void moveXrayWindow(engine::Touch& touch);
    void foundSoreSpot();
    void cleanUpScanner();
    // Tools 6 to 9 (patient1_popup_tools.cpp).
    void declarePopupTools(ToolTable& tools, const ToolGrip* grips);
    void startInjection();
    void dragInjection(engine::Touch& touch);
    void startCutter();
    void dragCutter(engine::Touch& touch);
    void dragCotton(engine::Touch& touch);
    void wipedClean();
    void dropCotton();
    bool sendCottonHome();
    void startCream();
    void dragCream(engine::Touch& touch);
    void applyCream();

    /// The cotton's wiping of the pus (one spot).
    std::vector<engine::Sprite*> pusSpot;
    std::shared_ptr<ScrubSpots> pusWipe;
};

#pragma once
// Patient 1, a boy: nine tools. Brush, round brush, laser and tweezers work in
// the mouth; the x-ray scanner finds the sore spot and opens a close-up of the
// teeth, where injection, cutter, cotton ball and cream are used.
//
// The framework (TreatmentScene) runs the tool cycle from patient 1's profile;
// this class builds the boy's scene and holds the tools' own work.
#include <array>
#include <functional>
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

    /// The x-ray window following the scanner, while it searches.
    engine::Sprite* xrayWindow = nullptr;

    /// Where the cutter makes its four cuts.
    std::array<engine::Vec2, 4> cutPoints{};

    /// The skeleton picture inside `rect` (pixels, y from the top), seen through
    /// the soft-edged mask. A new sprite, not added anywhere.
    std::shared_ptr<engine::Sprite> getMaskedSprite(engine::Rect rect) const;
    /// The close-up popup grows from the middle of the screen / shrinks away.
    void openTeethPopup();
    void closeTeethPopup();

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
    bool pickUpOwnWay(engine::Touch& touch) override;
    void sendToolHome(int tool) override;

private:
    void buildRig();
    void buildTargets();
    void buildToolPanel();
    void buildPlate();
    /// Puts movingTools[tool] under the finger with the tool's grip offset.
    void placeTool(int tool);
    /// Puts touchProbe at the tool's working tip.
    void placeProbe(int tool);

    // Shared by the tools.
    /// A target's box: its lower-left corner at the centre of the target's bounding box.
    static engine::Rect targetBox(const engine::Node* target, float width, float height);
    /// A box of the given size from the probe's centre.
    engine::Rect probeBox(float width, float height) const;
    /// The probe's bounding box meets the rectangle.
    bool probeMeets(const engine::Rect& box) const;
    /// Starts the sound at most once per `seconds` (the probe's delay is the timer).
    void throttledSound(const char* file, float seconds);
    /// Hint arrow j over spot j, for every spot that still needs the tool.
    void showArrowsOver(const std::vector<engine::Sprite*>& spots, bool (*needsWork)(const engine::Sprite*));
    /// The plate slides in from the left with an arrow over it / slides out again.
    void slidePlateIn();
    void slidePlateOut(float duration, std::function<void()> then = {});

    // Tools 1 and 2: scrub the dirt spots away.
    void dragScrub(int tool, engine::Touch& touch);
    // Tool 3.
    void startLaser();
    void dragLaser(engine::Touch& touch);
    void resetLaserBeam();
    // Tool 4.
    void dragTweezers(engine::Touch& touch);
    void pluckPiece(int piece);
    void dropPiece();
    void cleanUpTweezers();
    // Tool 5.
    void startScanner(engine::Touch& touch);
    void dragScanner(engine::Touch& touch);
    void moveXrayWindow(engine::Touch& touch);
    void foundSoreSpot();
    // Tool 6.
    void startInjection();
    void dragInjection(engine::Touch& touch);
    // Tool 7.
    void startCutter();
    void dragCutter(engine::Touch& touch);
    // Tool 8.
    void dragCotton(engine::Touch& touch);
    void wipePus(engine::Touch& touch);
    void dropCotton();
    // Tool 9.
    void startCream();
    void dragCream(engine::Touch& touch);
    void applyCream();
};

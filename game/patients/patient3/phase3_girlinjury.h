#pragma once
// Patient 3, a girl with dirty and broken teeth: seven tools. The brush and the
// round brush scrub her teeth, a broken-tooth tool opens a teeth puzzle, the
// suction empties her mouth into a bucket, a germ detector opens a popup of
// germs to laser, the injection treats three pimples, and braces are chosen in
// a popup for two spots and at last taken off onto a plate.
//
// The framework (TreatmentScene) runs the tool cycle from patient 3's profile;
// this class builds the girl's scene and holds the tools' and popups' work.
// Arrays named as the game numbers them (chairGerms[1..3], popupGerms[1..6])
// keep an unused slot 0; the scrubbed spots are kept from 0.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/action.h"
#include "engine/nodes/scene.h"
#include "game/patients/patient3/patient3_board_popup.h"
#include "game/treatment/tools/plate.h"
#include "game/treatment/treatment_scene.h"

namespace engine {
class ParticleSystem;
}

class Phase3_girlinjury : public TreatmentScene {
public:
    Phase3_girlinjury();
    static std::shared_ptr<engine::Scene> createScene();

    /// The chair view, the face rig with its targets, the table and the tool panel; starts the intro.
    void create_girl_character_zoom();

    // --- popups ----------------------------------------------------------------------
    void create_Teeth_Puzzle();
    void Teeth_Puzzle_Close();
    void create_Germs_popup();
    void GermsActions();
    void Germs_popupClose();
    void create_Braces_popup();
    void Braces_popupClose();

    // --- the girl's own nodes ----------------------------------------------------------
    engine::Sprite* chair = nullptr;
    engine::Sprite* girlSeated = nullptr;
    engine::Sprite* mouthPart = nullptr;
    std::vector<engine::Sprite*> chairGerms;  // 1..3
    engine::ParticleSystem* smellParticle = nullptr;
    engine::Sprite* mouthWater = nullptr;
    // The scrubbed spots are kept from 0 (brushDirt[1] is brushDirt.at(0)), beside their hint arrows.
    std::vector<engine::Sprite*> brushDirt;         // tool 1
    std::vector<engine::Sprite*> roundDirt;         // tool 2
    std::vector<engine::Sprite*> injectionPimples;  // 1..3, tool 6
    engine::Sprite* brokenToothPart = nullptr;      // tool 3
    std::vector<engine::Sprite*> braceSpots;        // 1..2, tool 7
    engine::Sprite* plate = nullptr;
    engine::Sprite* plateBrace = nullptr;
    /// How the plate comes for a brace taken off and leaves again.
    Plate bracePlate;
    engine::Sprite* laserBeam = nullptr;  // on movingTools[5]
    engine::Layer* bucketLayer = nullptr;
    engine::Sprite* suctionHoseEnd = nullptr;
    engine::Sprite* bucketBack = nullptr;
    engine::Sprite* bucketWater = nullptr;
    engine::ParticleSystem* waterPourParticle = nullptr;
    engine::Sprite* bucketFront = nullptr;
    std::vector<engine::Sprite*> roundHints;  // 1..3, over the pimples
    engine::ParticleSystem* bubblesParticle = nullptr;
    engine::ParticleSystem* blackDirtParticle = nullptr;
    /// The icons' places in the panel, 1..7.
    std::vector<engine::Vec2> toolSlots;

    // The teeth puzzle (tool 3).
    BoardPopup puzzle;
    engine::Sprite* puzzleTeeth = nullptr;
    engine::Sprite* puzzleBorder = nullptr;
    engine::Sprite* puzzlePanel = nullptr;
    std::vector<engine::Sprite*> puzzlePanelItems;  // 1..7
    std::vector<engine::Sprite*> puzzlePlaces;      // 1..7
    std::vector<engine::Sprite*> puzzlePieces;      // 1..7
    engine::ParticleSystem* puzzleSelectParticle = nullptr;
    // The germs popup (tool 5).
    BoardPopup germs;
    engine::Sprite* laserTool = nullptr;
    engine::Sprite* laserToolBeam = nullptr;
    std::vector<engine::Sprite*> popupGerms;  // 1..6
    // The braces popup (tool 7).
    BoardPopup braces;
    std::vector<engine::Sprite*> braceStyleItems;  // 1..8

    // --- state -----------------------------------------------------------------------
    int injectionsDone = 0;
    int pimpleTreated[4] = {};
    int braceStage = 0;
    int braceInHand = 0;
    int braceIndex = 0;
    int bracesOnPlate = 0;
    bool bracesPopupOpen = false;
    bool germsPopupOpen = false;
    bool puzzleOpen = false;
    int pieceInHand = 0;
    int pieceIndex = 0;
    int piecesPlaced = 0;
    int germsKilled = 0;
    int laserInHand = 0;
    engine::Vec2 puzzleTouch;
    engine::Vec2 germsPopupTouch;
    engine::Vec2 bracesPopupTouch;

protected:
    void buildPatient() override;
    std::string movingToolImage(int tool) const override;
    void buildToolChildren() override;
    void buildToolParticles() override;
    void declareTools(ToolTable& tools) override;

    bool pickUpOwnWay(engine::Touch& touch) override;
    void cleanUpTool(int tool) override;
    void moveWithoutTool(engine::Touch& touch) override;
    void releaseWithoutTool() override;

private:
    void buildRig();
    void buildTargets();
    void buildPanel();
    void buildBucket();
    void buildHints();
    void buildPlate();
    void startChairGerms();

    /// Tools 1 and 2, rows of the kit's scrub spots.
    void declareBrushes(ToolTable& tools);
    /// The tool is busy with its own sequence: no drag or lift acts on it; its target is hit.
    void beginAutomaticSequence(bool lockAndPark, float lock);
    /// In parallel the flight sound and the move home; there the icon shows, the tool
    /// hides and `atHome` runs.
    std::unique_ptr<engine::FiniteTimeAction> flightHome(int tool, std::function<void()> atHome);

    // Tools 3 to 7: the target is hit, the tool runs its automatic sequence.
    void hitBrokenTooth();
    void startSuction();
    void finishSuction();
    void hitGermSpot();
    void injectPimple(int pimple);
    void healPimple(int pimple);
    void attachBrace(int spot);

    // Braces.
    void braceStyleChosen(int item);
    void afterBracesClosed();
    /// Spot 1 or 2 gets the style's picture and the teeth show its wire.
    void styleBrace(int spot, int style);
    void takeBraceOff();
    void dragBrace();
    void dropBraceElsewhere();
    void braceOnPlate();
    /// The end-of-treatment closure: the brace lies on the plate, which slides out; the second ends the treatment.
    void braceLandsOnPlate();
    void bracesTouchBegan();
    // Puzzle.
    void puzzleTouchBegan();
    void dragPiece();
    void pieceSnapped();
    void dropPiece();
    void afterPuzzleClosed();
    // Germs.
    void germsTouchBegan();
    void dragLaser();
    void killGerm(int germ);
    void germDied();
    void releaseLaser();
    /// Ends what is held in a popup: the laser (and its sound) and a puzzle piece.
    void dropWhatPopupsHold();
};

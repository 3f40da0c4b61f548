// Patient 3's popups: the teeth puzzle's snap and its pieces, the germs and the
// laser, the braces' styles, and the removal of the braces onto the plate.
#include <algorithm>

#include "engine/particles/particle_system.h"
#include "game/app/game_state.h"
#include "tests/game/patient3_fixture.h"

using engine::Vec2;

namespace {

// The puzzle is opened through its builder, without playing tool 3's own sequence first.
// pieceInHand tells the tests what a piece is doing: 0 when none is held, 1 while it follows the
// finger, 2 while it flies into its place or back to the panel.
class Patient3PuzzleTest : public Patient3Test {
protected:
    void openPuzzle() {
        openAfterIntro();
        // The icon has to be lit beforehand because the tests read its opacity later: it stays at
        // 255 after an early close and drops to 150 once the tooth is mended.
        makeAvailable(3);
        girl->create_Teeth_Puzzle();
        advance(2.5);  // grown, and the board's lock is over
    }
    /// Takes piece k from the panel and drags it so that its centre is at `at`.
    void dragPiece(int k, Vec2 at) {
        down(centreOf(girl->puzzlePanelItems[k]));
        // The piece rides 70 units above the finger, so the move aims that much lower: for a
        // centre at (300, 500) the finger goes to (300, 430). The finger stays down afterwards; a
        // test that wants the piece released calls up() itself.
        moveTo(at - Vec2(0, 70));
    }
    Vec2 placeOf(int k) { return girl->puzzlePlaces[k]->getPosition(); }
};

struct SnapCase {
    Vec2 off;
    bool snaps;
};

class Patient3SnapTest : public Patient3PuzzleTest, public ::testing::WithParamInterface<SnapCase> {};

}  // namespace

// The snap happens in the move itself, with the finger still down, so the state is 2 before any
// up(). Out of reach, the piece stays at 1.
TEST_P(Patient3SnapTest, APieceSnapsWithinThirtyUnitsOfItsPlaceOnBothAxes) {
    openPuzzle();
    dragPiece(4, placeOf(4) + GetParam().off);
    EXPECT_EQ(girl->pieceInHand, GetParam().snaps ? 2 : 1);
}

// The limit includes 30 and is checked on x and y apart, not as a distance: (30, 30) is about 42
// units away and snaps, while (31, 0) is nearer and does not.
INSTANTIATE_TEST_SUITE_P(Offsets, Patient3SnapTest,
                         ::testing::Values(SnapCase{{30, 30}, true}, SnapCase{{-30, -30}, true},
                                           SnapCase{{31, 0}, false}, SnapCase{{0, 31}, false},
                                           SnapCase{{-31, 0}, false}, SnapCase{{0, -31}, false}));

TEST_F(Patient3PuzzleTest, APieceOverAnotherPlaceFliesBackAndCanBeTakenAgain) {
    openPuzzle();
    // The piece lies exactly on place 3 and still stays in hand, because it is matched against its
    // own place and not against the nearest one.
    dragPiece(2, placeOf(3));
    EXPECT_EQ(girl->pieceInHand, 1);
    up(placeOf(3));
    EXPECT_EQ(girl->pieceInHand, 2);
    // The flight back ends within 0.4 s. Opacity 255 then shows that the piece is still unused, as
    // a placed one is dimmed to 150.
    advance(0.4);
    EXPECT_EQ(girl->pieceInHand, 0);
    EXPECT_EQ(girl->puzzlePanelItems[2]->getOpacity(), 255);
    dragPiece(2, placeOf(2));
    EXPECT_EQ(girl->pieceInHand, 2);
}

TEST_F(Patient3PuzzleTest, SevenPiecesMendTheToothAndTheNextToolLights) {
    openPuzzle();
    for (int k = 1; k <= 7; ++k) {
        dragPiece(k, placeOf(k));
        up(placeOf(k));
        // The snap's lock keeps other pieces off meanwhile.
        advance(1.2);
        EXPECT_EQ(girl->puzzlePanelItems[k]->getOpacity(), 150) << k;
    }
    EXPECT_EQ(girl->piecesPlaced, 7);
    advance(2.3 + 0.8 + 0.1);  // the close is scheduled 2.3 s after the seventh
    EXPECT_FALSE(girl->puzzleOpen);
    EXPECT_FALSE(isPlayAreaPopupOpen);
    EXPECT_FALSE(girl->brokenToothPart->isVisible());
    // Opacity carries a tool's state: at 255 it can be taken, at 150 it cannot. Mending the tooth
    // moves the light from tool 3 to tool 4.
    EXPECT_EQ(girl->panelTools[3]->getOpacity(), 150);
    EXPECT_EQ(girl->panelTools[4]->getOpacity(), 255);
    EXPECT_EQ(girl->progressIcon->getImageName(), "p3_prog_tool_4.png");
}

TEST_F(Patient3PuzzleTest, ClosingEarlyLeavesTheToolAndAReopenedPuzzleStartsAfresh) {
    openPuzzle();
    dragPiece(1, placeOf(1));
    up(placeOf(1));
    advance(1.2);
    down(centreOf(girl->puzzle.closeButton));
    up(centreOf(girl->puzzle.closeButton));
    advance(1.0);
    EXPECT_FALSE(girl->puzzleOpen);
    // One piece had been placed, so 0 shows that an early close drops the progress. Tool 3 stays
    // lit and the broken part stays in view, so the puzzle can be opened again.
    EXPECT_EQ(girl->piecesPlaced, 0);
    EXPECT_EQ(girl->panelTools[3]->getOpacity(), 255);
    EXPECT_TRUE(girl->brokenToothPart->isVisible());

    // Reopening has to restore piece 1 as well, which was dimmed when it was placed.
    girl->create_Teeth_Puzzle();
    advance(2.5);
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(girl->puzzlePanelItems[k]->getOpacity(), 255);
}

namespace {

// laserInHand is 1 while the laser follows the finger, 2 once it has been let go and 0 when it is
// home. A germ at opacity 255 is alive; 254 marks one that has been hit.
class Patient3GermsTest : public Patient3Test {
protected:
    void openGerms() {
        openAfterIntro();
        makeAvailable(5);
        girl->create_Germs_popup();
        advance(0.7);
    }
    /// The laser goes down where it lies, then its tip (the probe) to the point.
    void takeLaser() { down(centreOf(girl->laserTool)); }
    // The finger ends up 135 units right of the point and 210 below it: for a tip at (300, 600)
    // the move goes to (435, 390). The laser must already be in hand.
    void laserTipTo(Vec2 point) { moveTo(point - Vec2(-135, 120 + 90)); }
    Vec2 intoGerm(int i) {
        const engine::Rect box = girl->popupGerms[i]->getBoundingBox();
        return {box.getMidX() + 3, box.getMidY() + 3};
    }
};

}  // namespace

TEST_F(Patient3GermsTest, AGermHidingAtScaleZeroIsHitAndOneMoveKillsOneGerm) {
    openGerms();
    // Caught between two appearances.
    girl->popupGerms[1]->stopAllActions();
    // At scale 0 the germ cannot be seen, yet the tip still kills it: a hit does not depend on the
    // germ being out.
    girl->popupGerms[1]->setScale(0);
    takeLaser();
    EXPECT_EQ(girl->laserInHand, 1);
    girl->popupGerms[6]->stopAllActions();
    // Both germs now share one point. The first move takes germ 1 and leaves germ 6 at 255; the
    // same move again passes over the germ at 254 and takes germ 6.
    girl->popupGerms[6]->setPosition(girl->popupGerms[1]->getPosition());
    laserTipTo(intoGerm(1));
    EXPECT_EQ(girl->popupGerms[1]->getOpacity(), 254);
    EXPECT_EQ(girl->popupGerms[6]->getOpacity(), 255);
    EXPECT_EQ(girl->germsKilled, 1);
    laserTipTo(intoGerm(1));
    EXPECT_EQ(girl->popupGerms[6]->getOpacity(), 254);
    EXPECT_EQ(girl->germsKilled, 2);
}

TEST_F(Patient3GermsTest, TheLastTwoGermsDyingTogetherFinishOnceAndThePopupClosesByItself) {
    openGerms();
    takeLaser();
    // No time passes between the six moves, so the deaths overlap and the last ones end together.
    // The finish must still run once, which the single close sound at the end confirms.
    for (int i = 1; i <= 6; ++i) {
        girl->popupGerms[i]->stopAllActions();
        laserTipTo(intoGerm(i));
    }
    advance(0.6);  // every death has run
    EXPECT_EQ(girl->germsKilled, 8);
    EXPECT_EQ(girl->laserInHand, 2);
    EXPECT_EQ(girl->chairGerms[2]->getScale(), 0.0f);
    EXPECT_FALSE(girl->smellParticle->isActive());
    EXPECT_EQ(girl->panelTools[5]->getOpacity(), 150);
    EXPECT_EQ(girl->panelTools[6]->getOpacity(), 255);
    EXPECT_EQ(girl->progressIcon->getImageName(), "p1_prog_tool_6.png");
    advance(1.3);  // closed 0.5 s after the finish, in 0.8 s
    EXPECT_FALSE(girl->germsPopupOpen);
    EXPECT_EQ(timesPlayed("pop up Window close.mp3"), 1);
}

TEST_F(Patient3GermsTest, LiftingTheFingerSendsTheLaserHomeAndSilencesIt) {
    openGerms();
    takeLaser();
    // The id is copied while the laser is held, so that the same loop can be asked about after the
    // laser has been let go.
    const unsigned laser = girl->toolLoopSoundId;
    EXPECT_TRUE(audio->isEffectPlaying(laser));
    up(centreOf(girl->laserTool));
    EXPECT_FALSE(audio->isEffectPlaying(laser));
    advance(0.35);
    EXPECT_EQ(girl->laserInHand, 0);
    EXPECT_EQ(girl->laserTool->getPosition(), Vec2(665, 260));
    EXPECT_FALSE(girl->laserToolBeam->isVisible());
}

// Mends: a popup that closes ends what is held in it, and it closes once.
TEST_F(Patient3GermsTest, ClosingWithTheLaserInHandSilencesItAndASecondCloseDoesNothing) {
    openGerms();
    takeLaser();
    const unsigned laser = girl->toolLoopSoundId;
    girl->Germs_popupClose();
    // The second call comes while the first close is still running. It must neither restart the
    // closing nor play the sound again.
    girl->Germs_popupClose();
    EXPECT_FALSE(audio->isEffectPlaying(laser));
    EXPECT_EQ(girl->laserInHand, 0);
    advance(1.0);
    EXPECT_FALSE(girl->germsPopupOpen);
    EXPECT_EQ(timesPlayed("pop up Window close.mp3"), 1);
    // Early: the germs on her face stay and the detector can be used again.
    EXPECT_EQ(girl->panelTools[5]->getOpacity(), 255);

    // These leftover states are set by hand. Opening the puzzle clears both, the laser's too, so a
    // stale value cannot carry over into the next popup.
    girl->pieceInHand = 1;
    girl->laserInHand = 2;
    girl->create_Teeth_Puzzle();
    EXPECT_EQ(girl->pieceInHand, 0);
    EXPECT_EQ(girl->laserInHand, 0);
}

namespace {

// A spot's opacity doubles as its state: 254 is a brace waiting for its style, 253 a styled one.
// braceStage is 0 until both are styled, then 1, and 2 once they can be taken off.
class Patient3BracesTest : public Patient3Test {
protected:
    /// A brace is on spot `spot`, waiting for its style, and the popup is open and past its lock.
    void attachAndOpen(int spot) {
        girl->braceSpots[spot]->setOpacity(254);
        girl->create_Braces_popup();
        advance(2.3);
    }
    void tapOn(const engine::Node* node) {
        down(centreOf(node));
        up(centreOf(node));
    }
    void bothStyled() {
        attachAndOpen(1);
        tapOn(girl->braceStyleItems[4]);
        advance(1.0);
        attachAndOpen(2);
        tapOn(girl->braceStyleItems[6]);
        advance(1.0);
    }
};

}  // namespace

TEST_F(Patient3BracesTest, TouchesWaitForThePanelsLockAndAChosenStyleGoesOnTheSpot) {
    openAfterIntro();
    girl->braceSpots[1]->setOpacity(254);
    girl->create_Braces_popup();
    // At 2.0 s the tap is ignored and the spot stays at 254; 0.3 s later the same tap counts. That
    // is why attachAndOpen() waits 2.3 s.
    advance(2.0);
    tapOn(girl->braceStyleItems[4]);
    EXPECT_EQ(girl->braceSpots[1]->getOpacity(), 254);
    advance(0.3);
    tapOn(girl->braceStyleItems[4]);
    EXPECT_EQ(girl->braceSpots[1]->getOpacity(), 253);
    EXPECT_TRUE(girl->braceSpots[1]->isVisible());
    EXPECT_EQ(girl->braceSpots[1]->getImageName(), "p3_braces_tool_item4.png");
    EXPECT_EQ(girl->charTeeth->getImageName(), "p3_char_teeth2.png");
}

TEST_F(Patient3BracesTest, ClosingWithoutAChoiceGivesTheFirstStyle) {
    openAfterIntro();
    attachAndOpen(1);
    tapOn(girl->braces.closeButton);
    advance(1.0);
    EXPECT_FALSE(girl->bracesPopupOpen);
    EXPECT_EQ(girl->braceSpots[1]->getOpacity(), 253);
    EXPECT_EQ(girl->braceSpots[1]->getImageName(), "p3_braces_tool_item1.png");
    EXPECT_EQ(girl->charTeeth->getImageName(), "p3_char_teeth2.png");
    // The stage stays 0 because the second spot has no style yet.
    EXPECT_EQ(girl->braceStage, 0);
}

TEST_F(Patient3BracesTest, BothStyledEndTheToolAndTwoSecondsLaterTheBracesCanComeOff) {
    openAfterIntro();
    bothStyled();
    EXPECT_EQ(girl->braceStage, 1);
    EXPECT_EQ(girl->charTeeth->getImageName(), "p1_char_teeth.png");
    EXPECT_EQ(girl->panelTools[7]->getOpacity(), 150);
    // bothStyled() ends about 0.2 s after the popup has gone, so 0.2 + 1.7 = 1.9 s falls just
    // short of the two seconds, and the next 0.2 s passes them.
    advance(1.7);  // 1.9 s after the popup has gone
    EXPECT_EQ(girl->braceStage, 1);
    advance(0.2);
    EXPECT_EQ(girl->braceStage, 2);
    EXPECT_TRUE(girl->hintArrows[0]->isVisible());
    EXPECT_TRUE(girl->hintArrows[1]->isVisible());
}

TEST_F(Patient3BracesTest, ABraceDroppedAwayFromThePlateGoesBackAndThePlateLeavesToItsFixedPlace) {
    openAfterIntro();
    bothStyled();
    advance(2.1);
    const Vec2 spot = girl->braceSpots[1]->getPosition();
    down(centreOf(girl->braceSpots[1]));
    EXPECT_EQ(girl->braceInHand, 1);
    EXPECT_TRUE(girl->hintArrows[2]->isVisible());
    // A quick drop while the plate is still sliding in.
    advance(0.1);
    up({600, 600});
    advance(0.5);
    EXPECT_EQ(girl->braceInHand, 0);
    EXPECT_EQ(girl->braceSpots[1]->getPosition(), spot);
    EXPECT_TRUE(girl->hintArrows[0]->isVisible());
    EXPECT_FALSE(girl->hintArrows[2]->isVisible());
    // The plate turned back partway in. Moving it by a relative 600 from there would leave it too
    // far left, so it has to head for the fixed x of 100 - 600 = -500.
    EXPECT_NEAR(girl->plate->getPositionX(), 100 - 600, 0.01f);
    EXPECT_NEAR(girl->plate->getPositionY(), 320, 0.01f);

}

TEST_F(Patient3BracesTest, TheSecondBraceOnThePlateDischargesTheGirlOnce) {
    openAfterIntro();
    bothStyled();
    advance(2.1);
    for (int k = 1; k <= 2; ++k) {
        SCOPED_TRACE(k);
        down(centreOf(girl->braceSpots[k]));
        // The first brace reaches the plate while it is still sliding in; it lands there all the same.
        if (k == 2) {
            advance(0.4);
            EXPECT_NEAR(girl->plate->getPositionX(), 100, 0.01f);
        }
        const Vec2 arrow = girl->hintArrows[2]->getPosition();
        // The plate accepts the brace during the move: the state turns 2 and the count rises
        // before the finger lifts.
        moveTo(arrow - Vec2(0, 40));
        EXPECT_EQ(girl->braceInHand, 2);
        EXPECT_EQ(girl->bracesOnPlate, k);
        up(arrow - Vec2(0, 40));
        advance(1.2);  // it lands, the plate slides out
        EXPECT_EQ(girl->braceInHand, 0);
        EXPECT_NEAR(girl->plate->getPositionX(), 100 - 600, 0.01f);
    }
    // The second brace starts the discharge, which holds the play area. The 8 s let it run out,
    // and a count of exactly 1 would expose a second run.
    EXPECT_TRUE(isPlayAreaPopupOpen);
    advance(8.0);
    const auto events = analytics->events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "Phase3GirlInjuryViewEnd"), 1);
    EXPECT_FALSE(isPlayAreaPopupOpen);
}

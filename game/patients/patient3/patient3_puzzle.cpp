// The teeth puzzle that tool 3 opens: seven pieces lie in a panel; each one
// dragged near its own place snaps in. When all seven are in, the whole teeth
// fade in, the popup closes by itself and the broken tooth is mended.
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/particles/particle_system.h"
#include "game/app/design_fit.h"
#include "game/app/game_state.h"
#include "game/app/sound.h"
#include "game/patients/patient3/phase3_girlinjury.h"
#include "game/screens/setting_panel.h"
#include "game/treatment/scene_building.h"
#include "game/treatment/tools/hit_boxes.h"

using namespace engine;

namespace {

const PopupLook kPuzzleLook = {"puzzleLayer",  "puzzleDim", "puzzleBoard",       "p3_teethpuzzle_bg.png",
                               {384, 675},     2.4f,        "puzzleCloseButton", {600, 960},
                               {0.35f, 0.62f}, 0.5f,        0.7f};

constexpr int kPieces = 7;
// Where the items lie in the panel. Entry 0 is unused here and in the places below, so that piece
// k has index k throughout.
const Vec2 kPanelPoints[kPieces + 1] = {{},         {610, 268}, {164, 272}, {459, 270},
                                        {204, 179}, {311, 266}, {393, 161}, {603, 160}};
const Vec2 kPlacePoints[kPieces + 1] = {{},         {469, 829}, {343, 846}, {307, 728},
                                        {473, 708}, {380, 704}, {302, 578}, {463, 546}};

// A panel item at 255 can be taken; 0: its piece is being dragged; 150: placed.
constexpr uint8_t kItemFree = 255;
constexpr uint8_t kItemDragged = 0;
constexpr uint8_t kItemPlaced = 150;

/// The piece snaps when its centre is at most this far from its place's on both axes.
constexpr float kSnapDistance = 30.0f;

}  // namespace

void Phase3_girlinjury::create_Teeth_Puzzle() {
    dropWhatPopupsHold();
    puzzle.open(this, 50, kPuzzleLook);
    // The delayed callbacks of the pieces test this flag before they touch the lists.
    puzzleOpen = true;
    isPlayAreaPopupOpen = true;
    Layer* layer = puzzle.layer();
    puzzleBorder = addSprite(layer, "p3_teethpuzzle_border.png", 1, "puzzleBorder", DesignPoint(384, 690), DesignScale());
    puzzleTeeth = addSprite(layer, "p3_teethpuzzle_teeth.png", 0, "puzzleTeeth", DesignPoint(384, 690), DesignScale());
    // Lies unseen at its place until pieceSnapped() fades it in over the finished puzzle.
    puzzleTeeth->setOpacity(0);
    // Starts 1024 units below its place, and the move below adds the same 1024 back; change both
    // together.
    puzzlePanel = addSprite(layer, "p3_teethpuzzle_panel.png", 1, "puzzlePanel", placeAt({384, 222}, {0, -1024}),
                            DesignScale());
    puzzlePanel->setVisible(false);
    const Vec2 panelAt = puzzlePanel->getPosition();
    puzzlePanel->runAction(Sequence::create(
        DelayTime::create(0.7f), Show::create(),
        Spawn::create(CallFunc::create([] { playSoundEffect("Tool Entry & Exit 1.mp3"); }),
                      EaseBackOut(MoveTo::create(0.3f, panelAt + Vec2(0, 1024))))));

    puzzlePanelItems.assign(1, nullptr);
    puzzlePlaces.assign(1, nullptr);
    puzzlePieces.assign(1, nullptr);
    // Each number gets three sprites: the item in the panel, the hidden place on the board, and
    // the piece that follows the finger. Piece and place use the same image, so one can stand in
    // for the other after the snap.
    for (int k = 1; k <= kPieces; ++k) {
        const std::string n = std::to_string(k);
        // Starts at scale 0 and comes after the panel has landed at 1.0 s. Item 1 begins to grow
        // at 1.1 s; item 7 begins at 1.7 s and, with 0.3 s of growth and 0.35 s of turning, is at
        // rest at 2.35 s.
        Sprite* item = addSprite(layer, "p3_teethpuzzle_panelitem_" + n + ".png", 1,
                                 indexedName("puzzlePanelItems", k), DesignPoint(kPanelPoints[k].x, kPanelPoints[k].y), 0);
        Sprite* place = addSprite(layer, "p3_teethpuzzle_place_" + n + ".png", 0, indexedName("puzzlePlaces", k),
                                  DesignPoint(kPlacePoints[k].x, kPlacePoints[k].y), DesignScale());
        place->setVisible(false);
        Sprite* piece = addSprite(layer, "p3_teethpuzzle_place_" + n + ".png", 20, indexedName("puzzlePieces", k),
                                  kParkingPoint, DesignScale());
        // Each piece turns over once as it comes, odd ones one way, even ones the other.
        item->runAction(Sequence::create(
            DelayTime::create(1.0f), DelayTime::create(0.1f * k),
            Spawn::create(CallFunc::create([] { playSoundEffect("Tool Entry & Exit 1.mp3"); }),
                          EaseBackOut(ScaleTo::create(0.3f, DesignScale()))),
            RotateBy3DX::create(0.05f * k, k % 2 == 1 ? 360.0f : -360.0f)));
        puzzlePanelItems.push_back(item);
        puzzlePlaces.push_back(place);
        puzzlePieces.push_back(piece);
    }
    auto select = ParticleSystem::create("select.plist");
    select->setPosition(kParkingPoint);
    select->setScale(DesignScale());
    puzzleSelectParticle = layer->addChild(std::move(select), 20, "puzzleSelectParticle");
}

void Phase3_girlinjury::puzzleTouchBegan() {
    if (puzzle.closeButtonHit(puzzleTouch)) Teeth_Puzzle_Close();
    // afterPuzzleClosed() empties this list, so the test for empty keeps the loop from indexing
    // into it once the popup has gone.
    for (int k = 1; k <= kPieces && !puzzlePanelItems.empty(); ++k) {
        Sprite* item = puzzlePanelItems[k];
        // pieceInHand is 0 when a piece can be taken, 1 during a drag, and 2 while a piece flies
        // or snaps or the puzzle is finished. Opacity 255 rules out items already placed.
        if (pieceInHand != 0 || item->getOpacity() != kItemFree || !item->getBoundingBox().containsPoint(puzzleTouch))
            continue;
        playSoundEffect("Tap Button.mp3");
        pieceInHand = 1;
        pieceIndex = k;
        // Hides the item while its larger piece is under the finger, which makes it look as if the
        // item itself was picked up.
        item->setOpacity(kItemDragged);
        puzzlePieces[k]->setPosition(puzzleTouch + Vec2(0, 70 * DesignScaleY()));
        return;
    }
}

void Phase3_girlinjury::dragPiece() {
    Sprite* piece = puzzlePieces[pieceIndex];
    piece->setPosition(puzzleTouch + Vec2(0, 70 * DesignScaleY()));
    // Only the piece's own place counts; touching edges snap too.
    const engine::Size square{kSnapDistance, kSnapDistance};
    // Both boxes are 30 units square, so a piece off by (25, -28) snaps and one off by (31, 0)
    // does not. The place is still hidden here; its position is all that counts.
    if (!targetBox(piece, square).intersectsRect(targetBox(puzzlePlaces[pieceIndex], square))) return;
    // Set before the animation, so that later moves and the lifting of the finger leave the
    // snapping piece alone.
    pieceInHand = 2;
    background->stopAllActions();
    // The snap takes 0.2 s for the jump and 2 x 0.4 s for the wobble, 1.0 s in all; the lock
    // outlasts it by 0.11 s. The moves of 0 s are instant jumps.
    lockInput(1.11f);
    piece->runAction(Sequence::create(
        MoveTo::create(0, puzzlePlaces[pieceIndex]->getPosition()), JumpBy::create(0.2f, {0, 0}, 60 * DesignScaleY(), 1),
        CallFunc::create([] { playSoundEffect("bone1.mp3"); }),
        Repeat::create(Sequence::create(RotateTo::create(0.2f, -2), RotateTo::create(0.2f, 2)), 2),
        RotateTo::create(0, 0), MoveTo::create(0, kParkingPoint), CallFunc::create([this] { pieceSnapped(); })));
}

void Phase3_girlinjury::pieceSnapped() {
    // The snap ends about a second after the drag; if the popup has closed by then, the lists
    // below are empty.
    if (!puzzleOpen) return;
    pieceInHand = 0;
    piecesPlaced += 1;
    puzzlePanelItems[pieceIndex]->setOpacity(kItemPlaced);
    Sprite* place = puzzlePlaces[pieceIndex];
    // The moving piece has just gone back to the parking point, so showing the place with the same
    // image leaves the piece lying on the board.
    place->setVisible(true);
    puzzleSelectParticle->setPosition(place->getPosition());
    puzzleSelectParticle->resetSystem();
    playSoundEffect("particle 1.mp3");
    settingPanel->play_vocal();
    if (piecesPlaced != kPieces) return;

    pieceInHand = 2;  // no more pieces
    background->stopAllActions();
    // As long as the delay of the closing below, so no touch interrupts the ending.
    lockInput(2.3f);
    // Slot 0 is null, hence the test. The places and the border fade out from 1.0 to 1.3 s, just
    // as the whole teeth fade in, so one picture passes into the other.
    for (Sprite* outline : puzzlePlaces) {
        if (outline) outline->runAction(Sequence::create(DelayTime::create(1.0f), FadeOut::create(0.3f)));
    }
    puzzleBorder->runAction(Sequence::create(DelayTime::create(1.0f), FadeOut::create(0.3f)));
    puzzleTeeth->runAction(Sequence::create(DelayTime::create(1.0f), FadeIn::create(0.3f), CallFunc::create([this] {
                                                ToolComplete_Par(puzzleTeeth->getPosition());
                                            })));
    // Leaves the whole teeth in view for one second after the fade ends at 1.3 s.
    scheduleOnce([this](float) { Teeth_Puzzle_Close(); }, 2.3f, "Teeth_Puzzle_Close");
}

void Phase3_girlinjury::dropPiece() {
    // No other piece can be taken during the 0.3 s flight back; the callback sets 0 again when the
    // piece has arrived.
    pieceInHand = 2;
    lockInput(0.31f);
    // Copied because the callback runs later and must free the item of this piece, whatever
    // pieceIndex holds by then.
    const int k = pieceIndex;
    puzzlePieces[k]->runAction(Sequence::create(MoveTo::create(0.3f, puzzlePanelItems[k]->getPosition()),
                                                MoveTo::create(0, kParkingPoint), CallFunc::create([this, k] {
                                                    // The popup may have closed during the flight, and
                                                    // then the item list is already empty.
                                                    if (!puzzleOpen) return;
                                                    puzzlePanelItems[k]->setOpacity(kItemFree);
                                                    pieceInHand = 0;
                                                })));
}

void Phase3_girlinjury::Teeth_Puzzle_Close() {
    // Both the close button and the timer of the finished puzzle call this; a call at a moment
    // when the popup cannot close does nothing.
    if (!puzzle.canClose()) return;
    dropWhatPopupsHold();
    puzzle.close(background, [this] { afterPuzzleClosed(); });
}

void Phase3_girlinjury::afterPuzzleClosed() {
    puzzleOpen = false;
    isPlayAreaPopupOpen = false;
    puzzlePanelItems.clear();
    puzzlePlaces.clear();
    puzzlePieces.clear();
    // Closing early skips this, so the tooth stays broken and the panel is not handed over.
    if (piecesPlaced == kPieces) {
        NormalExpression();
        brokenToothPart->setVisible(false);
        ToolComplete_Par(brokenToothPart->getPosition());
        handOverPanel(3);
    }
    // Reset after the test above, which still needs the count. A puzzle closed at, say, five
    // pieces starts again from none.
    piecesPlaced = 0;
}

// The braces: a popup to choose the style of the brace just attached, and at
// the end the removal stage, where each brace is dragged off the teeth onto
// the plate; the second brace on the plate ends the treatment.
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/particles/particle_system.h"
#include "game/app/design_fit.h"
#include "game/app/game_state.h"
#include "game/app/sound.h"
#include "game/patients/patient3/phase3_girlinjury.h"
#include "game/screens/setting_panel.h"
#include "game/treatment/scene_building.h"

using namespace engine;

namespace {

// A brace's progress is kept in its sprite's opacity: 254 is attached without a style, 253 is
// styled. Both look practically opaque, but the tests are for exact equality, so fading a brace or
// setting it to another opacity would lose its state.
constexpr uint8_t kBraceUnstyled = 254;
constexpr uint8_t kBraceStyled = 253;

// Values follow PopupLook's field order; anchor, openDelay and growTime keep their defaults.
const PopupLook kBracesLook = {"bracesPopupLayer", "bracesPopupDim", "bracesPanel", "p3_brace_Panel.png",
                               {384, 512},         2.2f,             "bracesCloseButton", {590, 830}};

/// Where the plate shows beside the patient.
Vec2 plateIn() { return DesignPoint(100, 320); }

}  // namespace

// --- the popup -------------------------------------------------------------------------

void Phase3_girlinjury::create_Braces_popup() {
    dropWhatPopupsHold();
    braces.open(this, 50, kBracesLook);
    bracesPopupOpen = true;
    isPlayAreaPopupOpen = true;
    // Slot 0 stays null so that items 1 to 8 match their image numbers.
    braceStyleItems.assign(1, nullptr);
    for (int k = 1; k <= 8; ++k) {
        // Two columns, odd items left, with integer division giving the row: item 1 sits at (275,
        // 710), item 2 at (485, 710) and item 8 at (485, 290).
        const Vec2 at = DesignPoint(k % 2 == 1 ? 275 : 485, 710 - 140 * ((k - 1) / 2));
        Sprite* item = addSprite(braces.layer(), "p3_braces_tool_item" + std::to_string(k) + ".png", 0,
                                 indexedName("braceStyleItems", k), at, 0);
        // Items pop in one after another, and later ones hop longer. Item 8 starts after 0.5 + 0.8
        // = 1.3 s, is full size at 1.6 s and ends its hop at 2.4 s.
        item->runAction(Sequence::create(
            DelayTime::create(0.5f), DelayTime::create(0.1f * k),
            Spawn::create(CallFunc::create([] { playSoundEffect("Tool Entry & Exit 1.mp3"); }),
                          EaseBackOut(ScaleTo::create(0.3f, DesignScale()))),
            JumpBy::create(0.1f * k, {0, 0}, 30 * DesignScaleY(), 1)));
        braceStyleItems.push_back(item);
    }
}

void Phase3_girlinjury::bracesTouchBegan() {
    if (braces.closeButtonHit(bracesPopupTouch)) Braces_popupClose();
    for (int k = 1; k <= 8; ++k) {
        if (!braceStyleItems[k]->getBoundingBox().containsPoint(bracesPopupTouch)) continue;
        pulseOnTouch(braceStyleItems[k], "Tap Button.mp3");
        braceStyleChosen(k);
        return;
    }
}

// The style goes to the first spot still at 254. With spot 1 at 253 and spot 2 at 254, item 5
// styles spot 2. If neither is waiting, the popup just closes.
void Phase3_girlinjury::braceStyleChosen(int item) {
    int spot = 0;
    if (braceSpots[1]->getOpacity() == kBraceUnstyled)
        spot = 1;
    else if (braceSpots[2]->getOpacity() == kBraceUnstyled)
        spot = 2;
    if (spot == 0) {
        Braces_popupClose();
        return;
    }
    styleBrace(spot, item);
    settingPanel->play_vocal();
    Braces_popupClose();
}

void Phase3_girlinjury::styleBrace(int spot, int style) {
    Sprite* brace = braceSpots[spot];
    brace->setOpacity(kBraceStyled);
    brace->setVisible(true);
    brace->setTexture("p3_braces_tool_item" + std::to_string(style) + ".png");
    // The teeth picture depends on the spot, not on the chosen style.
    charTeeth->setTexture(spot == 1 ? "p3_char_teeth2.png" : "p3_char_teeth3.png");
}

void Phase3_girlinjury::Braces_popupClose() {
    // Checked first, so a second request during the shrink changes nothing. The background carries
    // the input lock for the close.
    if (!braces.canClose()) return;
    dropWhatPopupsHold();
    braces.close(background, [this] { afterBracesClosed(); });
}

void Phase3_girlinjury::afterBracesClosed() {
    bracesPopupOpen = false;
    isPlayAreaPopupOpen = false;
    // The items go with the popup's layer, so their pointers are dropped here; bracesTouchBegan()
    // indexes 1 to 8 and may run only while the list is filled.
    braceStyleItems.clear();
    // Runs before the default style is given below, so a brace closed without a choice gets its
    // completion once, not twice. A brace styled in an earlier popup is celebrated again.
    for (int s = 1; s <= 2; ++s) {
        if (braceSpots[s]->getOpacity() != kBraceStyled) continue;
        ToolComplete_Par(braceSpots[s]->getPosition());
        settingPanel->play_vocal();
    }
    // A brace closed without a choice keeps the first style.
    for (int s = 1; s <= 2; ++s) {
        if (braceSpots[s]->getOpacity() != kBraceUnstyled) continue;
        styleBrace(s, 1);
        ToolComplete_Par(braceSpots[s]->getPosition());
        settingPanel->play_vocal();
        break;
    }
    // After the first brace the method ends here; the removal stage needs both at 253.
    if (braceSpots[1]->getOpacity() != kBraceStyled || braceSpots[2]->getOpacity() != kBraceStyled) return;

    settingPanel->play_vocal();
    NormalExpression();
    braceStage = 1;
    charTeeth->setTexture("p1_char_teeth.png");
    panelTools[7]->setOpacity(150);
    // This also ends what is left of the popup's lock on the background. The same sprite then
    // carries the step to stage 2, so stopping its actions within the next 2 s would leave
    // braceStage at 1 and the arrows unplaced.
    background->stopAllActions();
    background->runAction(Sequence::create(DelayTime::create(2.0f), CallFunc::create([this] {
                                               braceStage = 2;
                                               for (int s = 1; s <= 2; ++s) {
                                                   // Arrows 0 and 1 belong to braces 1 and 2; arrow 2
                                                   // is kept for the plate.
                                                   hintArrows[s - 1]->setPosition(braceSpots[s]->getPosition() +
                                                                                  Vec2(0, 35));
                                                   hintArrows[s - 1]->setVisible(true);
                                               }
                                           })));
}

// --- the removal -------------------------------------------------------------------------

void Phase3_girlinjury::takeBraceOff() {
    // The braces' boxes are in characterLayer's space, so the touch goes through world space to be
    // compared with them.
    const Vec2 onFace = characterLayer->convertToNodeSpace(convertToWorldSpace(touchPoint));
    for (int k = 1; k <= 2; ++k) {
        // braceInHand is 0 for none, 1 while dragged and 2 while landing; a new brace can be taken
        // only at 0.
        if (braceInHand != 0 || !braceSpots[k]->getBoundingBox().containsPoint(onFace)) continue;
        braceInHand = 1;
        braceIndex = k;
        playSoundEffect("braces_remove.mp3");
        Sprite* brace = braceSpots[k];
        // Saved before the brace moves to the finger, because a failed drop glides back to this
        // place.
        toolHomePosition = brace->getPosition();
        brace->setLocalZOrder(21);
        brace->setPosition(touchPoint + Vec2(0, 40 * DesignScaleY()));
        settingPanel->HideSettingPanel();
        hintArrows[k - 1]->setVisible(false);
        // A plate away from its place slides in first; one already there only needs its arrow.
        if (plate->getPositionX() != plateIn().x) {
            slidePlateIn(*this, bracePlate);
        } else {
            hintArrows[2]->setPosition(DesignPoint(100, 370));
            hintArrows[2]->setVisible(true);
        }
        return;
    }
}

void Phase3_girlinjury::dragBrace() {
    Sprite* brace = braceSpots[braceIndex];
    brace->setPosition(touchPoint + Vec2(0, 40 * DesignScaleY()));
    // The target is the arrow's box, not the plate's, so moving the arrow moves the drop zone.
    if (brace->getBoundingBox().intersectsRect(hintArrows[2]->getBoundingBox())) braceOnPlate();
}

void Phase3_girlinjury::braceOnPlate() {
    // Leaving 1 marks the drag as over, and takeBraceOff() refuses another brace until the plate
    // has left.
    braceInHand = 2;
    bracesOnPlate += 1;
    Sprite* arrow = hintArrows[2];
    arrow->setVisible(false);
    settingPanel->ShowSettingPanel();
    const Vec2 at = arrow->getPosition();
    // The brace snaps to the arrow, sinks 50 units in 0.3 s and is scaled to nothing just before
    // plateBrace takes its place.
    braceSpots[braceIndex]->runAction(Sequence::create(MoveTo::create(0, at), MoveTo::create(0.3f, at + Vec2(0, -50)),
                                                       ScaleTo::create(0, 0.0f),
                                                       CallFunc::create([this] { braceLandsOnPlate(); })));
}

void Phase3_girlinjury::braceLandsOnPlate() {
    playSoundEffect("clip put.mp3");
    // Copies the dragged brace's image so the plate shows the style that was chosen.
    plateBrace->setTexture(braceSpots[braceIndex]->getImageName());
    plateBrace->setVisible(true);
    const Vec2 arrowAt = hintArrows[2]->getPosition();
    ToolComplete_Par(arrowAt + Vec2(0, -20));
    settingPanel->play_vocal();
    slidePlateOut(bracePlate, bracePlate.leaves, [this] {
        braceInHand = 0;
        plateBrace->setVisible(false);
        // The first brace leaves the count at 1 and the player free to take the other; the second
        // makes it 2 and goes on to the discharge.
        if (bracesOnPlate != 2) return;
        background->stopAllActions();
        lockInput(1.8f);
        isPlayAreaPopupOpen = true;
        startDischarge();
    });
    // Moved again in the same step: the one burst is seen at the arrow.
    ToolComplete_Par(arrowAt);
}

void Phase3_girlinjury::dropBraceElsewhere() {
    braceInHand = 0;
    // Slightly longer than the 0.3 s glide home. A brace caught on the way would save a midway
    // point as its home.
    lockInput(0.31f);
    hintArrows[2]->setVisible(false);
    // An unfinished slide-in is cut off and the plate put in its place, so the slide out starts
    // from a known position.
    plate->stopAllActions();
    plate->setPosition(plateIn());
    slidePlateOut(bracePlate, bracePlate.sentAway, [this] { plateBrace->setVisible(false); });
    Sprite* brace = braceSpots[braceIndex];
    brace->setLocalZOrder(1);
    // Copied because braceIndex may name another brace by the time the callback runs.
    const int k = braceIndex;
    brace->runAction(Sequence::create(MoveTo::create(0.3f, toolHomePosition),
                                      CallFunc::create([this, k] { hintArrows[k - 1]->setVisible(true); })));
}

// The girl's seven tools in the hand: where each sits under the finger, where
// its working tip is, what its pick-up starts, and where touches go while a
// popup is open or a brace is taken off by hand.
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/particles/particle_system.h"
#include "game/app/design_fit.h"
#include "game/app/sound.h"
#include "game/patients/patient3/phase3_girlinjury.h"
#include "game/screens/setting_panel.h"
#include "game/treatment/scene_building.h"

using namespace engine;

namespace {

struct GirlToolGrip {
    Vec2 grip;      // from touchPoint to the tool at the pick-up, design units
    Vec2 dragGrip;  // the same while dragging
    Vec2 tip;       // from the tool to its working tip, design units ...
    Vec2 tipPlain;  // ... plus plain units
};

// 3 broken-tooth tool, 4 suction, 5 germ detector, 6 injection, 7 braces (the
// brushes are rows of the kit's tool table).
const GirlToolGrip kGrips[8] = {
    {},
    {},
    {},
    {{-103, 120}, {-103, 120}, {-35, 45}, {}},
    {{65, -820}, {65, -820}, {}, {5, 955}},
    {{0, 120}, {0, 120}, {-135, 0}, {0, 90}},
    {{0, 90}, {0, 90}, {0, 120}, {}},
    {{0, 70}, {0, 60}, {}, {}},
};

}  // namespace

// The puzzle, the germs and the braces do not use the bar.
bool Phase3_girlinjury::usesProgressBar(int tool) const { return tool != 3 && tool != 5 && tool != 7; }

// The girl watches the needle.
bool Phase3_girlinjury::skipsEyeNudge(int tool) const { return tool == 6; }

void Phase3_girlinjury::placeTool(int tool, bool dragging) {
    const GirlToolGrip& g = kGrips[tool];
    movingTools[tool]->setPosition(touchPoint + designOffset(dragging ? g.dragGrip : g.grip));
}

void Phase3_girlinjury::placeProbe(int tool) {
    const GirlToolGrip& g = kGrips[tool];
    touchProbe->setPosition(movingTools[tool]->getPosition() + designOffset(g.tip) + g.tipPlain);
}

Rect Phase3_girlinjury::squareOf(const Node* node, float size) {
    const Rect box = node->getBoundingBox();
    return {box.getMidX(), box.getMidY(), size * DesignScaleX(), size * DesignScaleY()};
}

bool Phase3_girlinjury::probeMeets(const Rect& box) const { return touchProbe->getBoundingBox().intersectsRect(box); }

void Phase3_girlinjury::startTool(int tool, Touch& touch) {
    if (toolRow(tool)) {  // the kit's tools
        TreatmentScene::startTool(tool, touch);
        return;
    }
    placeTool(tool, false);
    auto arrowsOver = [this](const std::vector<Sprite*>& spots, float above, auto needsWork) {
        for (size_t k = 1; k < spots.size(); ++k) {
            if (!needsWork(spots[k])) continue;
            hintArrows[k - 1]->setPosition(spots[k]->getPosition() + Vec2(0, above));
            hintArrows[k - 1]->setVisible(true);
        }
    };
    auto firstArrowAt = [this](Vec2 at) {
        hintArrows[0]->setPosition(at);
        hintArrows[0]->setVisible(true);
    };
    switch (tool) {
        case 3: firstArrowAt(brokenToothPart->getPosition() + Vec2(0, 30)); break;
        case 4: firstArrowAt(DesignPoint(330, 475)); break;
        case 5:
            firstArrowAt(DesignPoint(384, 490));
            toolLoopSoundId = playSoundEffect("bacteria_detector.mp3", true);
            break;
        case 6:
            for (int k = 1; k <= 3; ++k) roundHints[k]->setVisible(pimpleTreated[k] == 0);
            startEyeFear();
            break;
        case 7: arrowsOver(braceSpots, 20, [](const Sprite* spot) { return spot->getOpacity() == 255; }); break;
        default: break;
    }
}

void Phase3_girlinjury::dragTool(int tool, Touch& touch) {
    if (toolRow(tool)) {
        TreatmentScene::dragTool(tool, touch);
        return;
    }
    placeTool(tool, true);
    placeProbe(tool);
    switch (tool) {
        case 3:
            if (probeMeets(brokenToothPart->getBoundingBox())) hitBrokenTooth();
            break;
        case 4:
            if (probeMeets(hintArrows[0]->getBoundingBox())) startSuction();
            break;
        case 5:
            if (probeMeets(hintArrows[0]->getBoundingBox())) hitGermSpot();
            break;
        case 6:
            for (int k = 1; k <= 3; ++k) {
                if (roundHints[k]->isVisible() && probeMeets(squareOf(roundHints[k], 30))) {
                    injectPimple(k);
                    break;
                }
            }
            break;
        case 7:
            // The spots are tested while still hidden; a spot that holds a brace is no target.
            for (int s = 1; s <= 2; ++s) {
                if (braceSpots[s]->getOpacity() == 255 && probeMeets(braceSpots[s]->getBoundingBox())) {
                    attachBrace(s);
                    break;
                }
            }
            break;
        default: break;
    }
}

void Phase3_girlinjury::cleanUpTool(int tool) {
    TreatmentScene::cleanUpTool(tool);
    touchProbe->stopAllActions();
    for (ParticleSystem* particle : {bubblesParticle, blackDirtParticle}) {
        particle->stopSystem();
        particle->stopAllActions();  // its throttle starts afresh with the sound's
    }
    for (int k = 1; k <= 3; ++k) roundHints[k]->setVisible(false);
}

bool Phase3_girlinjury::pickUpOwnWay(Touch& touch) {
    // While a popup is open, touches are its own; no tool is taken.
    if (bracesPopupOpen) {
        bracesPopupTouch = braces.toLocal(touch.getLocation());
        if (!braces.isBusy()) bracesTouchBegan();
        return true;
    }
    if (puzzleOpen) {
        puzzleTouch = puzzle.toLocal(touch.getLocation());
        if (!puzzle.isBusy()) puzzleTouchBegan();
        return true;
    }
    if (germsPopupOpen) {
        germsPopupTouch = germs.toLocal(touch.getLocation());
        if (!germs.isBusy()) germsTouchBegan();
        return true;
    }
    if (braceStage == 2) takeBraceOff();
    return false;
}

void Phase3_girlinjury::moveWithoutTool(Touch& touch) {
    if (puzzleOpen) {
        puzzleTouch = puzzle.toLocal(touch.getLocation());
        if (pieceInHand == 1) dragPiece();
        return;
    }
    if (germsPopupOpen) {
        germsPopupTouch = germs.toLocal(touch.getLocation());
        if (laserInHand == 1) dragLaser();
        return;
    }
    if (braceStage == 2 && braceInHand == 1) dragBrace();
}

void Phase3_girlinjury::releaseWithoutTool() {
    if (puzzleOpen) {
        if (pieceInHand == 1) dropPiece();
        return;
    }
    if (germsPopupOpen) {
        if (laserInHand == 1) releaseLaser();
        return;
    }
    if (braceStage == 2 && braceInHand == 1) dropBraceElsewhere();
}

void Phase3_girlinjury::beginAutomaticSequence(bool lockAndPark, float lock) {
    toolInHand = 2;
    settingPanel->ShowSettingPanel();
    if (!lockAndPark) return;
    lockInput(lock);
    touchProbe->setPosition(kParkingPoint);
}

std::unique_ptr<FiniteTimeAction> Phase3_girlinjury::flightHome(int tool, std::function<void()> atHome) {
    return Sequence::create(Spawn::create(CallFunc::create([] { playSoundEffect("tool_back_to_place.mp3"); }),
                                          MoveTo::create(0.3f, toolHomePosition)),
                            CallFunc::create([this, tool, atHome] {
                                panelTools[tool]->setVisible(true);
                                movingTools[tool]->setVisible(false);
                                if (atHome) atHome();
                            }));
}

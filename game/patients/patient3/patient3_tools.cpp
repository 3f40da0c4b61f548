// The girl's seven tools in the hand: where each sits under the finger, where
// its working tip is, what its pick-up starts, and where touches go while a
// popup is open or a brace is taken off by hand.
#include <memory>

#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/particles/particle_system.h"
#include "game/app/design_fit.h"
#include "game/app/sound.h"
#include "game/patients/patient3/phase3_girlinjury.h"
#include "game/screens/setting_panel.h"
#include "game/treatment/scene_building.h"
#include "game/treatment/tools/hit_boxes.h"
#include "game/treatment/tools/tool_behaviour.h"
#include "game/treatment/tools/tool_table.h"

using namespace engine;

void Phase3_girlinjury::declareTools(ToolTable& tools) {
    declareBrushes(tools);
    // The others are one of a kind: a start at the pick-up and, while dragged, the hit
    // of their target, after which each runs a sequence of its own.
    auto handWritten = [this, &tools](int tool, ToolGrip grip, std::function<void()> start,
                                      std::function<void()> hit) -> ToolRow& {
        auto behaviour = std::make_shared<HandWrittenTool>();
        behaviour->onStart = [start](Touch&) { start(); };
        behaviour->onDrag = [this, tool, hit](Touch&) {
            placeFromGrip(tool);
            hit();
        };
        return tools.add(tool, grip, std::move(behaviour));
    };
    auto arrowAt = [this](Vec2 at) {
        hintArrows[0]->setPosition(at);
        hintArrows[0]->setVisible(true);
    };
    auto onArrow = [this] { return probeMeets(*this, hintArrows[0]->getBoundingBox()); };

    // The puzzle, the germs and the braces do not use the bar.
    handWritten(
        3, {{-103, 120}, {-35, 45}}, [this, arrowAt] { arrowAt(brokenToothPart->getPosition() + Vec2(0, 30)); },
        [this] {
            if (probeMeets(*this, brokenToothPart->getBoundingBox())) hitBrokenTooth();
        })
        .usesProgressBar = false;
    handWritten(
        4, {.grip = {65, -820}, .tip = {}, .tipPlain = {5, 955}}, [arrowAt] { arrowAt(DesignPoint(330, 475)); },
        [this, onArrow] {
            if (onArrow()) startSuction();
        });
    handWritten(
        5, {.grip = {0, 120}, .tip = {-135, 0}, .tipPlain = {0, 90}},
        [this, arrowAt] {
            arrowAt(DesignPoint(384, 490));
            toolLoopSoundId = playSoundEffect("bacteria_detector.mp3", true);
        },
        [this, onArrow] {
            if (onArrow()) hitGermSpot();
        })
        .usesProgressBar = false;
    // The girl watches the needle.
    handWritten(
        6, {{0, 90}, {0, 120}},
        [this] {
            for (int k = 1; k <= 3; ++k) roundHints[k]->setVisible(pimpleTreated[k] == 0);
            startEyeFear();
        },
        [this] {
            for (int k = 1; k <= 3; ++k) {
                if (roundHints[k]->isVisible() && probeMeets(*this, targetBox(roundHints[k], {30, 30}))) {
                    injectPimple(k);
                    return;
                }
            }
        })
        .holdsGaze = true;
    handWritten(
        7, {.grip = {0, 60}, .tip = {}, .ownPickUpGrip = true, .pickUpGrip = {0, 70}},
        [this] {
            for (int s = 1; s <= 2; ++s) {
                if (braceSpots[s]->getOpacity() != 255) continue;
                hintArrows[s - 1]->setPosition(braceSpots[s]->getPosition() + Vec2(0, 20));
                hintArrows[s - 1]->setVisible(true);
            }
        },
        [this] {
            // The spots are tested while still hidden; a spot that holds a brace is no target.
            for (int s = 1; s <= 2; ++s) {
                if (braceSpots[s]->getOpacity() == 255 && probeMeets(*this, braceSpots[s]->getBoundingBox())) {
                    attachBrace(s);
                    return;
                }
            }
        })
        .usesProgressBar = false;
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

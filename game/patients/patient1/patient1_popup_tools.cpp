// The tools that work in the close-up popup: the injection numbs the sore
// spot, the cutter makes four cuts, the cotton wipes away what comes out and
// goes to the plate, and the cream closes the cut and ends the treatment.
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/stage/engine.h"
#include "game/app/design_fit.h"
#include "game/app/game_state.h"
#include "game/app/sound.h"
#include "game/app/sound_action.h"
#include "game/patients/patient1/phase_1_boy_1.h"
#include "game/screens/setting_panel.h"
#include "game/treatment/scene_building.h"
#include "game/treatment/tools/injection_jab.h"
#include "game/treatment/tools/hit_boxes.h"
#include "game/treatment/tools/plate.h"
#include "game/treatment/tools/tool_sound.h"

using namespace engine;

void phase_1_boy_1::declarePopupTools(ToolTable& tools, const ToolGrip* grips) {
    auto injection = std::make_shared<HandWrittenTool>();
    injection->onStart = [this](Touch&) { startInjection(); };
    injection->onDrag = [this](Touch& touch) { dragInjection(touch); };
    tools.add(6, grips[6], injection).holdsGaze = true;  // the needle holds the boy's gaze

    auto cutter = std::make_shared<HandWrittenTool>();
    cutter->onStart = [this](Touch&) { startCutter(); };
    cutter->onDrag = [this](Touch& touch) { dragCutter(touch); };
    cutter->onCleanUp = [this] { popupCutterGuide->setVisible(false); };
    tools.add(7, grips[7], cutter);

    // The cotton wipes the pus like a scrub of one spot, then carries itself to the plate.
    ScrubSpotsRow wipe;
    pusSpot = {popupPus};
    wipe.spots = &pusSpot;
    wipe.workedFrom = 101;
    wipe.clearedAt = 100;
    wipe.step = 3;
    wipe.progressPerHit = 100.0f / 51.0f;
    wipe.box = {30, 40};
    wipe.sound = "polidin_rubbing.mp3";
    wipe.throttle = 0.5f;
    wipe.hidesArrow = false;
    wipe.burstOnClear = false;
    wipe.onAllClear = [this](Touch&) { wipedClean(); };
    pusWipe = std::make_shared<ScrubSpots>(wipe);
    auto cotton = std::make_shared<HandWrittenTool>();
    cotton->onDrag = [this](Touch& touch) { dragCotton(touch); };
    cotton->onSendHome = [this] { return sendCottonHome(); };
    tools.add(8, grips[8], cotton);

    auto cream = std::make_shared<HandWrittenTool>();
    cream->onStart = [this](Touch&) { startCream(); };
    cream->onDrag = [this](Touch& touch) { dragCream(touch); };
    tools.add(9, grips[9], cream);
}

// --- tool 6, injection -------------------------------------------------------------

void phase_1_boy_1::startInjection() {
    progressIcon->setTexture("p1_prog_tool_6.png");
    if (injectionDone == 0) {
        popupTargetHint->setPosition(DesignPoint(427, 481));
        popupTargetHint->setVisible(true);
    }
    startEyeFear();
}

void phase_1_boy_1::dragInjection(Touch& touch) {
    Sprite* syringe = movingTools[6];
    if (syringe->getNumberOfRunningActions() > 0) return;  // nothing happens while it injects
    placeFromGrip(6);
    if (injectionDone != 0 || !probeMeets(*this, targetBox(popupTargetHint, {100, 100}))) return;

    charClosedEyes->setOpacity(0);  // no blink is seen during the injection
    touchProbe->setPosition(kParkingPoint);
    lockInput(2.0f);
    playSoundEffect("injection_put.mp3");
    injectionDone = 1;
    popupTargetHint->setVisible(false);

    auto tearsAndNumbing = [this] {
        for (Sprite* tear : {charTearLeft, charTearRight}) {
            tear->runAction(Repeat::create(Sequence::create(FadeTo::create(0.3f, 255), DelayTime::create(0.3f),
                                                            FadeTo::create(0.3f, 0), DelayTime::create(0.35f)),
                                           2));
        }
        progressTimer->runAction(ProgressFromTo::create(2.0f, 0, 100));
    };
    auto injected = [this, touch] {
        ToolComplete_Par(DesignPoint(438, 464));
        forceRelease(&touch);
        progress_complet_sound();
        completeLater(0.7f, 6, false, [this] { charClosedEyes->setOpacity(255); });
    };
    runInjectionJab(syringe, {DesignPoint(433, 576), 20}, tearsAndNumbing, injected);
}

// --- tool 7, cutter ----------------------------------------------------------------

void phase_1_boy_1::startCutter() {
    // The guide shows where to cut, again and again while the cutter is held.
    const float pause = 0.4f + 0.1f * randomFraction();
    popupCutterGuide->stopAllActions();
    popupCutterGuide->runAction(Repeat::create(
        Sequence::create(Show::create(), Animate::create(frameNames("p1_line_ctter_", 4), 0.25f), Hide::create(),
                         DelayTime::create(pause)),
        Repeat::kForever));
    popupCutterGuide->setVisible(true);
}

void phase_1_boy_1::dragCutter(Touch& touch) {
    placeFromGrip(7);
    const Rect probe = probeBox(*this, {10, 10});
    for (const Vec2& point : cutPoints) {
        const Rect cutBox{point.x, point.y, 5 * DesignScaleX(), 15 * DesignScaleY()};
        if (!probe.intersectsRect(cutBox) || cutsDone > 4 || touchProbe->getNumberOfRunningActions() > 0) continue;
        touchProbe->setPosition(kParkingPoint);
        touchProbe->runAction(DelayTime::create(0.5f));  // no further cut for 0.5 s
        movingTools[7]->runAction(SoundAction::create("cutter.mp3", 0.5f));
        ++cutsDone;
        popupSkinCut->setVisible(true);
        popupSkinCut->setTexture("p1_skin_cut_" + std::to_string(cutsDone) + ".png");
        progressTimer->setPercentage(progressTimer->getPercentage() + 25);
        if (cutsDone == 4) {
            popupCutterGuide->setScale(0);
            popupCutterGuide->setPosition(kParkingPoint);
            progressTimer->setPercentage(100);
            forceRelease(&touch);
            // The flap folds away sideways and the yellow matter swells out.
            auto opened = [this] {
                ToolComplete_Par(popupSkinCut->getPosition());
                popupPus->runAction(EaseBackOut(ScaleTo::create(0.6f, DesignScale())));
                popupGumFlap->runAction(Spawn::create(SoundAction::create("yelow_injection.mp3", 0.91f),
                                                      ScaleTo::create(0.6f, 0, DesignScaleY())));
            };
            // On a timer: the cotton's job needs the pus out, so no release may stop it.
            scheduleOnce([opened](float) { opened(); }, 0.2f, "gumFlapOpens");
            completeLater(0.7f, 7, false);
        }
        return;  // one cut per event
    }
}

// --- tool 8, cotton ball ---------------------------------------------------------

bool phase_1_boy_1::pickUpOwnWay(Touch& touch) {
    Sprite* holder = panelTools[8];
    if (holder->getOpacity() != 255 || movingTools[8]->getNumberOfRunningActions() > 0 || toolInHand != 0) return false;
    const Vec2 onHolder = holder->convertToNodeSpace(touch.getLocation());
    for (Sprite* ball : cottonBalls) {
        if (!ball->getBoundingBox().containsPoint(onHolder)) continue;
        // A ball leaves the holder; the holder stays, and the boy does not mind the cotton.
        resetBadge();
        currentTool = 8;
        toolInHand = 1;
        playSoundEffect("toolPickUp.mp3");
        toolHomePosition = holder->getPosition();
        placeTool(*this, 8, toolRow(8)->grip);
        settingPanel->HideSettingPanel();
        ball->setVisible(false);
        movingTools[8]->setVisible(true);
        if (!isProgressBarOnScreen()) progress_entry();
        return true;
    }
    return false;
}

void phase_1_boy_1::dragCotton(Touch& touch) {
    placeFromGrip(8);
    touchProbe->setLocalZOrder(plate->getLocalZOrder() + 1);
    if (cottonDirty == 1) {
        if (probeOverPlate(*this, boyPlate) && plateCotton->getNumberOfRunningActions() == 0) dropCotton();
        return;
    }
    pusWipe->drag({*this, 8, toolRow(8)->grip}, touch);
}

void phase_1_boy_1::wipedClean() {
    // Wiped clean: the soiled cotton now goes to the plate.
    settingPanel->ShowSettingPanel();
    popupPus->setScale(0);
    popupPus->setPosition(kParkingPoint);
    slidePlateIn(*this, boyPlate);
    audio().stopEffect(toolLoopSoundId);
    movingTools[8]->setTexture("p1_move_tool_8_1.png");
    popupPus->stopAllActions();
    popupPus->setOpacity(0);
    cottonDirty = 1;
    progressTimer->setPercentage(100);
    progress_exit(0.3f, 8);
}

void phase_1_boy_1::dropCotton() {
    cottonDirty = 0;
    // The cotton is out of the hand: a finger lifted during the locks below has no release
    // to run, and the next tap must be free to take the cream.
    touchProbe->setPosition(kParkingPoint);
    toolInHand = 0;
    movingTools[8]->setPosition(kParkingPoint);
    movingTools[8]->setScale(0);
    lockInput(1.5f);
    for (Sprite* ball : cottonBalls) ball->setOpacity(kIconWaiting);
    dropOntoPlate(*this, boyPlate, plateCotton, [this] { settingPanel->play_vocal(); }, [this] {
        slidePlateOut(boyPlate, boyPlate.leaves, [this] { plateCotton->setVisible(false); });
    });
    // Once the plate has taken the cotton away: the landing, the pause and the slide.
    completeLater(kDropTime + boyPlate.leaves.arrival(), 8, false);
}

bool phase_1_boy_1::sendCottonHome() {
    Sprite* cotton = movingTools[8];
    if (cottonDirty == 0) {
        // Clean cotton goes back onto the holder.
        cotton->runAction(Sequence::create(
            Spawn::create(CallFunc::create([] { playSoundEffect("tool_back_to_place.mp3"); }),
                          MoveTo::create(0.3f, toolHomePosition)),
            CallFunc::create([this, cotton] {
                cotton->setVisible(false);
                for (Sprite* ball : cottonBalls) ball->setVisible(true);
            })));
        return true;
    }
    // Soiled cotton let go away from the plate drops out of sight; the job counts as done.
    const Vec2 at = cotton->getPosition();
    cotton->runAction(Spawn::create(CallFunc::create([] { playSoundEffect("tool_back_to_place.mp3"); }),
                                    MoveTo::create(0.3f, {at.x, at.y - 1024 * DesignScaleY()})));
    lockInput(1.5f);
    Sprite* arrow = hintArrows[static_cast<size_t>(boyPlate.arrow)];
    arrow->setVisible(false);
    arrow->setPosition(kParkingPoint);
    for (Sprite* ball : cottonBalls) ball->setOpacity(kIconWaiting);
    slidePlateOut(boyPlate, boyPlate.leaves, [this] { plateCotton->setVisible(false); });
    completeLater(boyPlate.leaves.arrival(), 8, false);
    return true;
}

// --- tool 9, cream --------------------------------------------------------------

void phase_1_boy_1::startCream() {
    progressIcon->setTexture("p1_prog_tool_9.png");
    if (creamDone == 0) {
        popupTargetHint->setPosition(DesignPoint(427, 481));
        popupTargetHint->setVisible(true);
    }
}

void phase_1_boy_1::dragCream(Touch&) {
    placeFromGrip(9);
    const Vec2 spot = DesignPoint(430, 454);
    if (probeMeets(*this, {spot.x, spot.y, 100 * DesignScaleX(), 100 * DesignScaleY()})) applyCream();
}

void phase_1_boy_1::applyCream() {
    settingPanel->ShowSettingPanel();
    isPlayAreaPopupOpen = true;  // the treatment ends: the settings panel rests
    toolInHand = 0;
    panelTools[9]->setOpacity(kIconWaiting);
    progressTimer->runAction(ProgressFromTo::create(2.23f, 0, 100));
    popupTargetHint->setVisible(false);
    touchProbe->setPosition(kParkingPoint);
    lockInput(3.0f);
    playSoundEffect("New heart tube joint.mp3");
    creamDone = 1;

    Sprite* tube = movingTools[9];
    tube->runAction(Sequence::create(MoveTo::create(0.25f, {605 * DesignScaleX() - 70, 580 * DesignScaleY() + 40}),
                                     SoundAction::create("cream.mp3", 0.48f)));
    auto tubeGoesHome = [this] { flyToolHome(9, 0.5f); };
    auto cutCloses = [this] {
        playSoundEffect("ointment_use.mp3");
        popupSkinCut->runAction(ScaleTo::create(0.4f, 0, DesignScaleY()));
    };
    auto healed = [this] {
        ToolComplete_Par(DesignPoint(431, 461));
        settingPanel->play_vocal();
        progress_complet_sound();
    };
    auto closeUpCloses = [this] {
        progress_exit(0, 9);
        injectionMark->setScale(0);
        teethPopup.close();
    };
    popupCream->runAction(Sequence::create(
        DelayTime::create(0.25f), ScaleTo::create(0.48f, DesignScale()), CallFunc::create(tubeGoesHome),
        DelayTime::create(0.5f), Spawn::create(CallFunc::create(cutCloses), FadeOut::create(1.0f)),
        CallFunc::create(healed), DelayTime::create(0.5f), CallFunc::create(closeUpCloses), DelayTime::create(0.8f),
        CallFunc::create([this] { startDischarge(); })));
}

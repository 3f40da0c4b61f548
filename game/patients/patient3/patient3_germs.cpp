// The germs popup that the detector opens: a close-up of the mouth with six
// germs that hop, walk and pop in and out, and a laser that kills each germ it
// meets. When all six are dead the popup closes by itself and the germs on
// the girl's face are gone.
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/particles/particle_system.h"
#include "engine/stage/engine.h"
#include "game/app/design_fit.h"
#include "game/app/game_state.h"
#include "game/app/sound.h"
#include "game/patients/patient3/phase3_girlinjury.h"
#include "game/screens/setting_panel.h"
#include "game/treatment/scene_building.h"
#include "game/treatment/tools/hit_boxes.h"

using namespace engine;

namespace {

const PopupLook kGermsLook = {"germsPopupLayer", "germsPopupDim", "germsPanel", "p3_germs_Panel.png",
                              {384, 535},        0.6f,            "germsCloseButton", {665, 940}};

constexpr Vec2 kLaserHome{665, 260};
// Opacity doubles as the germ's state: 254 looks the same as 255 on screen, but dragLaser()
// compares exactly and passes over a germ that has been hit. Fading a living germ would therefore
// make it impossible to hit.
constexpr uint8_t kAlive = 255;
constexpr uint8_t kHit = 254;
/// Set once the sixth germ has died, so that a later death does not finish again.
constexpr int kGermsFinished = 8;

/// One germ of the popup: its type's frames, its place, and how it moves.
struct PopupGerm {
    int type;
    Vec2 at;
    bool startsShown;  // at 0.8 x DesignScale, else at 0 (it pops)
    float rotation;
    Vec2 anchor;
    bool flippedY;
    float popWait, popRest;  // a and c of its popping; 0: it does not pop
};
// Entry 0 is unused so that the index matches popupGerms. Two germs share type 4 and its frames.
// With the 0.5 s stay and two 0.2 s scalings, germ 1 repeats after 0.7 + 0.9 + 1.8 = 3.4 s, germ 4
// after 3.5 s and germ 6 after 3.6 s.
const PopupGerm kGerms[7] = {
    {},
    {1, {180, 377}, false, 0, {0.5f, 0.1f}, false, 0.7f, 1.8f},
    {2, {657, 224}, true, 0, {0.5f, 0.1f}, false, 0, 0},
    {3, {192, 905}, true, 90, {0.1f, 0.55f}, false, 0, 0},
    {4, {63, 646}, false, 90, {0.5f, 0.1f}, false, 1.4f, 1.2f},
    {5, {374, 436}, true, 0, {0.5f, 0.1f}, true, 0, 0},
    {4, {515, 390}, false, 0, {0.5f, 0.1f}, false, 2.1f, 0.6f},
};

// For example, germFrame(4, 2) gives "pimple_germ_4_2.png".
std::string germFrame(int type, int frame) {
    return "pimple_germ_" + std::to_string(type) + "_" + std::to_string(frame) + ".png";
}

}  // namespace

void Phase3_girlinjury::create_Germs_popup() {
    dropWhatPopupsHold();
    germs.open(this, 50, kGermsLook);
    germsPopupOpen = true;
    isPlayAreaPopupOpen = true;
    // The count restarts with each opening, so all six germs must be killed in one visit; closing
    // early loses the kills.
    germsKilled = 0;
    Layer* layer = germs.layer();
    addSprite(layer, "p3_Mouth_Part.png", 0, "germsMouth", DesignPoint(372, 573), DesignScale());
    addSprite(layer, "p3_germs_popupTung.png", 0, "germsTongue", DesignPoint(384, 270), DesignScale());
    laserTool = addSprite(layer, "p3_move_tool_5.png", 20, "laserTool", DesignPoint(kLaserHome.x, kLaserHome.y),
                          DesignScale());
    // The beam is a child of the laser, so it follows the tool by itself, and its position is in
    // the tool's own space, not a design point.
    laserToolBeam = addSprite(laserTool, "p3_Lazer_Effect.png", 50, "laserToolBeam", {7, 207}, DesignScale());
    laserToolBeam->setAnchorPoint({0.9f, 0.5f});
    laserToolBeam->setVisible(false);

    popupGerms.assign(1, nullptr);
    for (int i = 1; i <= 6; ++i) {
        const PopupGerm& g = kGerms[i];
        Sprite* germ = addSprite(layer, germFrame(g.type, 1), 0, indexedName("popupGerms", i),
                                 DesignPoint(g.at.x, g.at.y), g.startsShown ? 0.8f * DesignScale() : 0.0f);
        germ->setAnchorPoint(g.anchor);
        germ->setRotation(g.rotation);
        germ->setFlippedY(g.flippedY);
        // Germs 2, 3 and 5 have a wait of 0 and stay in view.
        if (g.popWait > 0) {
            germ->runAction(Repeat::create(
                Sequence::create(DelayTime::create(g.popWait), EaseBackOut(ScaleTo::create(0.2f, 0.8f * DesignScale())),
                                 DelayTime::create(0.5f), EaseBackIn(ScaleTo::create(0.2f, 0.0f)),
                                 DelayTime::create(g.popRest)),
                Repeat::kForever));
        }
        popupGerms.push_back(germ);
    }
    GermsActions();
}

// Needs all six germs in popupGerms. The frame loop runs beside the popping, hopping or walking,
// since those change scale or position and not the image.
void Phase3_girlinjury::GermsActions() {
    for (int i = 1; i <= 6; ++i) {
        const int type = kGerms[i].type;
        popupGerms[i]->runAction(Repeat::create(
            Animate::create({germFrame(type, 1), germFrame(type, 2), germFrame(type, 3)}, 0.15f), Repeat::kForever));
    }
    // One call makes ten hops of 0.3 s with 0.5 s rests: 8 s and 10 x dx of travel. Germ 2 goes
    // 550 units left and the same 550 back, so its endless repeat does not drift.
    auto hops = [](float dx) {
        return Repeat::create(
            Sequence::create(EaseOut(JumpBy::create(0.3f, {dx, 0}, 80 * DesignScaleY(), 1), 0.2f), DelayTime::create(0.5f)),
            10);
    };
    popupGerms[2]->runAction(
        Repeat::create(Sequence::create(DelayTime::create(0.7f), hops(-55), hops(55)), Repeat::kForever));
    // The start is saved so that the way back is an absolute move to it. The germ is rotated by 90
    // degrees, which lays its own vertical axis along its path; that is why FlipY turns it round
    // at each end.
    const Vec2 start = popupGerms[3]->getPosition();
    popupGerms[3]->runAction(Repeat::create(Sequence::create(DelayTime::create(0.7f),
                                                             MoveTo::create(4.0f, start + Vec2(430, 0)),
                                                             FlipY::create(true), MoveTo::create(4.0f, start),
                                                             FlipY::create(false)),
                                            Repeat::kForever));
}

void Phase3_girlinjury::germsTouchBegan() {
    if (germs.closeButtonHit(germsPopupTouch)) {
        Germs_popupClose();
        return;
    }
    // laserInHand is 0 when the laser can be taken, 1 while it is dragged, and 2 while it flies
    // home or once the last germ is dead.
    if (laserInHand != 0 || !laserTool->getBoundingBox().containsPoint(germsPopupTouch)) return;
    playSoundEffect("Tap Button.mp3");
    // The same offset as in dragLaser(), so the tool does not jump at the first move.
    laserTool->setPosition(germsPopupTouch + Vec2(0, 120 * DesignScaleY()));
    laserToolBeam->setVisible(true);
    laserInHand = 1;
    // The sound loops, so its id is kept for the release, the last death and the closing to stop
    // it.
    toolLoopSoundId = playSoundEffect("laser.mp3", true);
}

void Phase3_girlinjury::dragLaser() {
    laserTool->setPosition(germsPopupTouch + Vec2(0, 120 * DesignScaleY()));
    // The probe stands at the beam's side of the tool, not under the finger. With both scales at
    // 1, a touch at (400, 300) puts the laser at (400, 420) and the probe at (265, 510).
    touchProbe->setPosition(laserTool->getPosition() + Vec2(-135 * DesignScaleX(), 90));
    // A germ is hit by its square, even while it is popped in at scale 0.
    for (int i = 1; i <= 6; ++i) {
        if (popupGerms[i]->getOpacity() == kAlive && probeMeets(*this, targetBox(popupGerms[i], {40, 40}))) {
            killGerm(i);
            return;  // one germ per event
        }
    }
}

void Phase3_girlinjury::killGerm(int i) {
    Sprite* germ = popupGerms[i];
    playSoundEffect("germ 2.mp3");
    // Marked before anything else happens to it, so the next drag event cannot count the same germ
    // twice.
    germ->setOpacity(kHit);
    // Ends the frame loop and any popping or walking, which would otherwise fight the death
    // animation. It has to come before the new actions, or it would stop them too.
    germ->stopAllActions();
    const float ds = DesignScale();
    // The germ may have been hit at scale 0 or halfway through a pop; this brings it into view for
    // its death.
    germ->setScale(0.8f * ds);
    germ->runAction(Sequence::create(ScaleTo::create(0.15f, 0.7f * ds), ScaleTo::create(0.15f, 0.8f * ds)));
    // Counted at the hit, while germDied() runs only after the death animation.
    germsKilled += 1;
    laserToolBeam->runAction(
        Repeat::create(Sequence::create(ScaleTo::create(0.15f, 1.3f, 1.0f), ScaleTo::create(0.15f, 1.0f)), 3));
    const int type = kGerms[i].type;
    germ->runAction(Sequence::create(Animate::create({germFrame(type, 3), germFrame(type, 4)}, 0.15f),
                                     ScaleTo::create(0.2f, 0.0f), CallFunc::create([this] { germDied(); })));
}

void Phase3_girlinjury::germDied() {
    // If germ six is hit while the fifth is still dying, the fifth death already sees 6 and
    // finishes; the count is then 8, so the sixth death returns here.
    if (germsKilled != 6) return;
    // With 2, further moves no longer drag the laser and lifting the finger does not start
    // releaseLaser().
    laserInHand = 2;
    audio().stopEffect(toolLoopSoundId);
    settingPanel->play_vocal();
    laserTool->runAction(Sequence::create(MoveTo::create(0.3f, DesignPoint(kLaserHome.x, kLaserHome.y)),
                                          CallFunc::create([this] { laserToolBeam->setVisible(false); })));
    touchProbe->setPosition(kParkingPoint);
    germsKilled = kGermsFinished;
    // The germs on her face and their smell are gone.
    for (int k = 1; k <= 3; ++k) {
        // Stopped first, because the endless pop would scale the germ up again.
        chairGerms[k]->stopAllActions();
        chairGerms[k]->setScale(0);
    }
    smellParticle->stopSystem();
    ToolComplete_Par(DesignPoint(384, 512));
    handOverPanel(5);
    NormalExpression();
    // Later than the laser's 0.3 s flight, so the tool is home and its beam is off before the
    // closing begins.
    scheduleOnce([this](float) { Germs_popupClose(); }, 0.5f, "Germs_popupClose");
}

void Phase3_girlinjury::releaseLaser() {
    laserInHand = 2;
    // Slightly longer than the 0.3 s flight, so no touch can take the laser on its way home;
    // laserInHand returns to 0 on arrival.
    lockInput(0.31f);
    audio().stopEffect(toolLoopSoundId);
    laserTool->runAction(Sequence::create(MoveTo::create(0.3f, DesignPoint(kLaserHome.x, kLaserHome.y)),
                                          CallFunc::create([this] {
                                              laserToolBeam->setVisible(false);
                                              laserInHand = 0;
                                          })));
}

void Phase3_girlinjury::Germs_popupClose() {
    // The close button and the timer in germDied() both lead here, so a call may come when the
    // popup cannot close, and is then ignored.
    if (!germs.canClose()) return;
    dropWhatPopupsHold();
    // The open flags stay set until this callback runs, so pickUpOwnWay() keeps touches away from
    // the tools until then. Clearing the pointers keeps them from outliving the popup.
    germs.close(background, [this] {
        germsPopupOpen = false;
        isPlayAreaPopupOpen = false;
        popupGerms.clear();
        laserTool = laserToolBeam = nullptr;
    });
}

// Called before either popup opens or closes. The sound is stopped only if the laser was in use,
// because toolLoopSoundId is shared with the detector's loop; the test must come before the reset.
void Phase3_girlinjury::dropWhatPopupsHold() {
    if (laserInHand != 0) audio().stopEffect(toolLoopSoundId);
    laserInHand = 0;
    pieceInHand = 0;
}

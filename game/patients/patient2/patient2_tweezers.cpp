// Tool 4: the tweezers pull each decayed tooth, are left lying at it while
// the plate slides in, and are taken up again to carry the tooth onto the
// plate.
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "game/app/design_fit.h"
#include "game/app/sound.h"
#include "game/app/sound_action.h"
#include "game/patients/patient2/phase_2_boy.h"
#include "game/screens/setting_panel.h"
#include "game/treatment/scene_building.h"
#include "game/treatment/tools/hit_boxes.h"

using namespace engine;

namespace {

constexpr uint8_t kIconLastTooth = 250;
constexpr uint8_t kPulled = 254;
const char* const kOpen = "p2_move_tool_4.png";
const char* const kClosed = "p2_move_tool_4_1.png";

// Both places repeat the numbers in buildPlate(), where the plate starts at the away position;
// change them together. The 500 is added after the design conversion and is not scaled.
Vec2 plateShown() { return DesignPoint(43, 367); }
Vec2 plateAway() { return DesignPoint(43, 367) + Vec2(-500, 0); }
// Where the tweezers pull each tooth from.
Vec2 pullingPlace(int k) {
    // Same order as kToothPlaces. The tweezers stand below the tooth: the first tooth is at design
    // (455, 406), and they go to (459, 224) raised by 60 unscaled units.
    const Vec2 places[3] = {DesignPoint(459, 224), DesignPoint(361, 446), DesignPoint(536, 447)};
    return places[k] + Vec2(0, 60);
}

}  // namespace

void Phase_2_boy::startTweezers() {
    for (size_t k = 0; k < decayedTeeth.size(); ++k) {
        // The parking point marks a tooth that putOnPlate() has already delivered, so it gets no
        // arrow.
        if (decayedTeeth[k]->getPosition() == kParkingPoint) continue;
        hintArrows[k]->setPosition(decayedTeeth[k]->getPosition() + Vec2(0, 30));
        hintArrows[k]->setVisible(true);
    }
    startEyeFear();
}

void Phase_2_boy::showPlateArrow() {
    // Arrows 0 to 2 point at the teeth by index, which leaves arrow 3 for the plate.
    hintArrows[3]->setPosition(plateShown() + Vec2(0, 50));
    hintArrows[3]->setVisible(true);
}

// While a tooth is held, extraPickUpGuard() refuses the panel icons, so touching the tweezers
// themselves is the way to go on. The test for running actions keeps them from being grabbed in
// mid-flight.
bool Phase_2_boy::pickUpOwnWay(Touch&) {
    // Tweezers holding a tooth are taken up again where they lie.
    Sprite* tweezers = movingTools[4];
    if (toothInTweezers != 1 || toolInHand != 0 || tweezers->getNumberOfRunningActions() > 0 ||
        !tweezers->getBoundingBox().containsPoint(touchPoint))
        return false;
    resetBadge();
    toolInHand = 1;
    playSoundEffect("toolPickUp.mp3");
    // A release before the plate is reached sends the tweezers back here, not to the panel, and
    // sendToolHome() leaves them visible because they still hold the tooth.
    toolHomePosition = tweezers->getPosition();
    tweezers->runAction(
        Sequence::create(ScaleTo::create(0.1f, 1.1f * DesignScale()), ScaleTo::create(0.1f, DesignScale())));
    settingPanel->HideSettingPanel();
    SadExpression();
    showPlateArrow();
    return true;
}

void Phase_2_boy::dragTweezers() {
    movingTools[4]->setLocalZOrder(plate->getLocalZOrder() + 1);  // over the plate, not under it
    placeFromGrip(4);
    // With a tooth held the target is the plate; with empty tweezers it is decayed tooth k. A new
    // tooth also has to wait until the plate is at rest, because takeHoldOfTooth() stops the
    // plate's actions and would cut off the callback that clears it.
    for (size_t k = 0; k < 3; ++k) {
        if (toothInTweezers == 1) {
            if (probeMeets(*this, targetBox(plate, {50, 50})) && plateTeeth[k]->getNumberOfRunningActions() == 0) {
                putOnPlate();
                return;
            }
        } else if (probeMeets(*this, targetBox(decayedTeeth[k], {10, 10})) &&
                   plate->getNumberOfRunningActions() == 0 && plateTeeth[k]->getNumberOfRunningActions() == 0) {
            takeHoldOfTooth(static_cast<int>(k));
            return;
        }
    }
}

void Phase_2_boy::takeHoldOfTooth(int k) {
    // The lock outlasts both animations: the pull takes about 2 x 0.26 + 0.6 + 0.2 = 1.32 s, and
    // the plate arrives after 1.2 + 0.4 = 1.6 s.
    lockInput(2.5f);
    braceForPain();
    playSoundEffect("tweezers_pick.mp3");
    // Set at the first touch, not when the tooth comes loose, so that a release during the pull
    // already counts as holding it and cleanUpTweezers() leaves everything in place.
    toothInTweezers = 1;
    // Counted from 1, so that values below 1 can mean no tooth; users of it subtract 1 to get the
    // index.
    pulledTooth = k + 1;
    Sprite* tooth = decayedTeeth[k];
    tooth->setOpacity(kPulled);
    hintArrows[k]->setVisible(false);

    Sprite* tweezers = movingTools[4];
    tweezers->runAction(MoveTo::create(0.2f, pullingPlace(k)));
    cry();

    auto texture = [tweezers](const char* image) { return CallFunc::create([tweezers, image] { tweezers->setTexture(image); }); };
    auto pinch = [&] {
        return Sequence::create(texture(kClosed), DelayTime::create(0.13f),
                                CallFunc::create([tweezers] {
                                    tweezers->setTexture(kOpen);
                                    playSoundEffect("tweezers_pick.mp3");
                                }),
                                DelayTime::create(0.13f));
    };
    // These actions run beside the main sequence, which therefore waits 0.6 s, the length of the
    // tooth's shaking (2 x 0.3 s). The tweezers' five turns take 0.75 s, so the last one, back to
    // 0 degrees, overlaps the pull.
    auto wiggle = [tweezers, tooth] {
        tweezers->setTexture(kClosed);
        tooth->runAction(Repeat::create(Sequence::create(MoveBy::create(0.15f, {2, 0}), MoveBy::create(0.15f, {-2, 0})), 2));
        std::vector<std::unique_ptr<FiniteTimeAction>> turns;
        for (float degrees : {-1.0f, 1.0f, -1.0f, 1.0f, 0.0f}) turns.push_back(RotateTo::create(0.15f, degrees));
        tweezers->runAction(Sequence::create(std::move(turns)));
    };
    auto pulledOut = [this, tweezers, tooth] {
        dryTears();
        tweezers->setTexture(pulledTooth == 2 ? "p2_plucker_1.png" : "p2_plucker_2.png");
        tooth->setVisible(false);
        // Lifting the finger now does nothing: the tweezers stay here with the tooth.
        toolInHand = 0;
    };
    // A jump with no distance and no height moves nothing; it is a 0.2 s wait before pulledOut.
    auto pull = [tooth, pulledOut] { tooth->runAction(Sequence::create(JumpBy::create(0.2f, {0, 0}, 0, 1), CallFunc::create(pulledOut))); };
    tweezers->runAction(Sequence::create(Repeat::create(pinch(), 2), CallFunc::create(wiggle), DelayTime::create(0.6f),
                                         CallFunc::create(pull)));

    plate->stopAllActions();
    plate->runAction(Sequence::create(
        DelayTime::create(1.2f),
        Spawn::create(SoundAction::create("Tool Entry & Exit 1.mp3", 0.5f), MoveTo::create(0.4f, plateShown())),
        CallFunc::create([this] { showPlateArrow(); })));
}

void Phase_2_boy::putOnPlate() {
    toolHomePosition = panelTools[4]->getPosition();  // home to the panel from now on
    teethOnTray += 1;
    if (teethOnTray == 3) panelTools[4]->setOpacity(kIconLastTooth);
    toothInTweezers = 0;
    // Parking the tooth takes it out of play: startTweezers() skips it and cleanUpTweezers() will
    // not show it again.
    decayedTeeth[pulledTooth - 1]->setPosition(kParkingPoint);
    hintArrows[3]->setVisible(false);
    progressTimer->setPercentage(progressTimer->getPercentage() + 33.33f);
    movingTools[4]->setTexture(kOpen);

    auto landed = [this] {
        ToolComplete_Par(plate->getPosition());
        relaxAfterPain();
    };
    auto plateLeaves = [this] {
        // The teeth are hidden after the slide, once the plate has left. The closing delay keeps
        // the plate busy for another 0.3 s, during which dragTweezers() accepts no new tooth.
        plate->runAction(Sequence::create(
            Spawn::create(SoundAction::create("Tool Entry & Exit 1.mp3", 0.5f), MoveTo::create(0.3f, plateAway())),
            CallFunc::create([this] {
                for (Sprite* tooth : plateTeeth) tooth->setVisible(false);
            }),
            DelayTime::create(0.3f)));
        if (teethOnTray == 3) {
            panelTools[4]->setOpacity(kIconFinished);
            forceRelease(nullptr);
            progress_complet_sound();
            completeLater(0.7f, 4, true);
        }
    };
    plateTeeth[pulledTooth - 1]->runAction(Sequence::create(
        Show::create(),
        Spawn::create(SoundAction::create("tweezers_put_on_tray.mp3", 0.3f), JumpBy::create(0.3f, {0, 0}, 120, 1)),
        CallFunc::create(landed), DelayTime::create(0.4f), CallFunc::create(plateLeaves)));
}

void Phase_2_boy::cleanUpTweezers() {
    // With a tooth held the tweezers just fly back to where they were taken up.
    if (toothInTweezers != 0) return;
    lockInput(0.9f);
    movingTools[4]->setTexture(kOpen);
    if (pulledTooth >= 1 && decayedTeeth[pulledTooth - 1]->getPosition() != kParkingPoint)
        decayedTeeth[pulledTooth - 1]->setVisible(true);
    plate->stopAllActions();
    // Stopping the plate also drops the callback that clears a delivered tooth off
    // it; once the plate is away, clear it here, or the plate brings the tooth back.
    plate->runAction(Sequence::create(
        Spawn::create(SoundAction::create("Tool Entry & Exit 1.mp3", 0.3f), EaseOut(MoveTo::create(0.4f, plateAway()), 0.5f)),
        CallFunc::create([this] {
            // A plate tooth with running actions is still in its putOnPlate() sequence; it is left
            // alone because that sequence ends in plateLeaves, which hides the teeth itself.
            for (Sprite* tooth : plateTeeth)
                if (tooth->getNumberOfRunningActions() == 0) tooth->setVisible(false);
        })));
}

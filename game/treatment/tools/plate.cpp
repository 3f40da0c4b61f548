/*
 * Slides a plate in and out and lands carried pieces on it, using actions on the plate's and the
 * load's own nodes. A slide in ends up showing the hint arrow, and a drop hides it again. Callers
 * chain the next step through the callbacks. The Plate itself is read during the call; the queued
 * callbacks hold node pointers and copied values, not the struct.
 */
#include "game/treatment/tools/plate.h"

#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "game/app/design_fit.h"
#include "game/app/sound_action.h"
#include "game/treatment/scene_building.h"
#include "game/treatment/tools/hit_boxes.h"
#include "game/treatment/treatment_scene.h"

using namespace engine;

namespace {

/// The slide beside its sound's cue, or alone for a plate that slides silently.
std::unique_ptr<FiniteTimeAction> withSound(const Plate& plate, float soundTime, std::unique_ptr<ActionInterval> move) {
    // With a sound, the Spawn lasts as long as the longer part: a 0.4 s move with a 0.5 s cue ends
    // at 0.5 s, which delays whatever follows it in a sequence. A silent plate ends with its move.
    if (!plate.slideSound) return move;
    return Spawn::create(SoundAction::create(plate.slideSound, soundTime), std::move(move));
}

}  // namespace

void slidePlateIn(TreatmentScene& scene, const Plate& plate) {
    // An earlier slide would pull the sprite towards another place. Stopping it also drops a
    // `then` that slidePlateOut still had pending.
    plate.sprite->stopAllActions();
    const Vec2 shown = DesignPoint(plate.shownAt.x, plate.shownAt.y);
    Sprite* arrow = scene.hintArrows[static_cast<size_t>(plate.arrow)];
    const float rise = plate.arrowRise * DesignScaleY();
    // Everything is captured by value because the arrow may be shown long after this function has
    // returned.
    auto showArrow = [arrow, shown, rise] {
        arrow->setPosition(shown + Vec2(0, rise));
        arrow->setVisible(true);
    };
    std::unique_ptr<ActionInterval> move = MoveTo::create(plate.slideInTime, shown);
    if (plate.slideInBackEased) move = EaseBackOut(std::move(move));
    if (plate.arrowAtOnce) {
        showArrow();
        plate.sprite->runAction(withSound(plate, plate.slideInSoundTime, std::move(move)));
        return;
    }
    plate.sprite->runAction(
        Sequence::create(withSound(plate, plate.slideInSoundTime, std::move(move)), CallFunc::create(showArrow)));
}

void slidePlateOut(const Plate& plate, const PlateSlide& slide, std::function<void()> then) {
    if (slide.stopsFirst) plate.sprite->stopAllActions();
    std::unique_ptr<ActionInterval> move = MoveTo::create(slide.moveTime, plate.awayAt);
    // The back easing wins when both easings are set.
    if (slide.backEased)
        move = EaseBackOut(std::move(move));
    else if (slide.easeOutRate > 0)
        move = EaseOut(std::move(move), slide.easeOutRate);
    // With the default `leaves` and a slide sound, the move ends at 0.3 s, the cue and `then` come
    // at 0.5 s, and the linger keeps the plate busy until 0.8 s.
    std::vector<std::unique_ptr<FiniteTimeAction>> steps;
    if (slide.wait > 0) steps.push_back(DelayTime::create(slide.wait));
    steps.push_back(withSound(plate, slide.soundTime, std::move(move)));
    steps.push_back(CallFunc::create([then] {
        // Calling an empty std::function throws, and `then` is empty by default.
        if (then) then();
    }));
    if (slide.linger > 0) steps.push_back(DelayTime::create(slide.linger));
    plate.sprite->runAction(Sequence::create(std::move(steps)));
}

bool probeOverPlate(const TreatmentScene& scene, const Plate& plate) {
    return probeMeets(scene, targetBox(plate.sprite, plate.box));
}

void dropOntoPlate(TreatmentScene& scene, const Plate& plate, Sprite* load, std::function<void()> landed,
                   std::function<void()> then) {
    Sprite* arrow = scene.hintArrows[static_cast<size_t>(plate.arrow)];
    arrow->setVisible(false);
    if (plate.burstAtDrop) scene.ToolComplete_Par(arrow->getPosition() + Vec2(0, -20));
    // Null also tells the landing step that the burst has already happened, so it does not come
    // twice.
    Sprite* on = plate.burstAtDrop ? nullptr : plate.sprite;
    // A zero offset makes the piece hop on the spot and come down where it was.
    std::unique_ptr<FiniteTimeAction> jump = JumpBy::create(kDropLanding, {0, 0}, plate.dropJumpHeight, 1);
    if (plate.dropSpin != 0) jump = Spawn::create(std::move(jump), RotateBy::create(kDropLanding, plate.dropSpin));
    load->runAction(Sequence::create(
        Show::create(), Spawn::create(SoundAction::create(plate.dropSound, kDropLanding), std::move(jump)),
        CallFunc::create([&scene, on, landed] {
            if (on) scene.ToolComplete_Par(on->getPosition());
            if (landed) landed();
        }),
        DelayTime::create(kDropPause), CallFunc::create([then] {
            if (then) then();
        })));
}

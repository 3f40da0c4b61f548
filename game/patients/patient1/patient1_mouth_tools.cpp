// The tools that work in the boy's mouth: the brush and the round brush scrub
// dirt away, the laser shrinks dark spots, the tweezers carry three pieces of
// dirt to the plate.
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/particles/particle_system.h"
#include "engine/stage/engine.h"
#include "game/app/design_fit.h"
#include "game/app/sound.h"
#include "game/app/sound_action.h"
#include "game/patients/patient1/phase_1_boy_1.h"
#include "game/treatment/scene_building.h"

using namespace engine;

namespace {

/// Spots above this opacity are still dirty; one that falls to it is cleared at once.
constexpr uint8_t kDirtThreshold = 100;
/// The laser shrinks a spot until its scale is this small (with room for float steps).
constexpr float kLaserThreshold = 0.1f + 1e-4f;

// How the brush (1) and the round brush (2) work on their spots.
struct ScrubJob {
    std::vector<Sprite*> phase_1_boy_1::*spots;
    ParticleSystem* phase_1_boy_1::*particle;
    int step;          // opacity taken per hit
    float increment;   // progress per hit
    const char* sound;
    float throttle;    // seconds between two starts of the sound
};
const ScrubJob kScrubJobs[3] = {
    {},
    {&phase_1_boy_1::brushDirt, &phase_1_boy_1::brushBubbles, 7, 100.0f / 132.0f, "brushing_teeth.mp3", 2.43f},
    {&phase_1_boy_1::roundBrushDirt, &phase_1_boy_1::roundBrushDirtParticle, 3, 0.318f, "brush_hair_round.mp3", 0.46f},
};

}  // namespace

// --- tools 1 and 2 --------------------------------------------------------------

void phase_1_boy_1::dragScrub(int tool, Touch& touch) {
    const ScrubJob& job = kScrubJobs[tool];
    auto& spots = this->*(job.spots);
    ParticleSystem* particle = this->*(job.particle);
    placeTool(tool);
    placeProbe(tool);
    // The bubbles rise at the brush's tip, the black dirt flies off beside the round brush.
    particle->setPosition(tool == 1 ? touchProbe->getPosition()
                                    : movingTools[2]->getPosition() + designOffset({-90, 50}));

    for (size_t j = 0; j < spots.size(); ++j) {
        Sprite* spot = spots[j];
        if (spot->getOpacity() < kDirtThreshold || !probeMeets(targetBox(spot, 30, 30))) continue;
        particle->resetSystem();
        if (tool == 2 && movingTools[2]->getNumberOfRunningActions() == 0)
            movingTools[2]->runAction(Animate::create(frameNames("p1_move_tool_2_", 8), 0.2f));
        hintArrows[j]->setVisible(false);
        spot->setOpacity(static_cast<uint8_t>(spot->getOpacity() - job.step));
        progressTimer->setPercentage(progressTimer->getPercentage() + job.increment);
        throttledSound(job.sound, job.throttle);
        if (spot->getOpacity() <= kDirtThreshold) {
            spot->setOpacity(0);
            ToolComplete_Par(spot->getPosition());
            bool allClean = true;
            for (const Sprite* s : spots) allClean = allClean && s->getOpacity() == 0;
            if (allClean) {
                particle->stopSystem();
                finishJob(&touch, tool, 0.7f);
            }
        }
        return;  // one spot per event
    }
}

// --- tool 3, laser -------------------------------------------------------------

void phase_1_boy_1::startLaser() {
    movingTools[3]->runAction(
        Repeat::create(Animate::create(frameNames("p1_move_tool_3_", 4), 0.15f), Repeat::kForever));
    toolLoopSoundId = playSoundEffect("laser.mp3", true);
    showArrowsOver(laserDirt, [](const Sprite* spot) { return spot->getScaleX() >= 0.1f; });
}

void phase_1_boy_1::dragLaser(Touch& touch) {
    placeTool(3);
    placeProbe(3);
    for (size_t j = 0; j < laserDirt.size(); ++j) {
        Sprite* spot = laserDirt[j];
        if (spot->getScaleX() < 0.1f || !probeMeets(targetBox(spot, 130, 110))) continue;
        // The beam flares, unless a flare is already running beside its glow.
        if (laserBeam->getNumberOfRunningActions() == 1)
            laserBeam->runAction(Sequence::create(ScaleTo::create(0.3f, 1.3f, 1.0f), ScaleTo::create(0.3f, 1.0f, 1.0f)));
        hintArrows[j]->setVisible(false);
        spot->setScale(spot->getScaleX() - 0.01f);
        progressTimer->setPercentage(progressTimer->getPercentage() + 100.0f / 360.0f);
        if (spot->getScaleX() <= kLaserThreshold) {
            spot->setScale(0);
            bool allGone = true;
            for (const Sprite* s : laserDirt) allGone = allGone && s->getScaleX() == 0;
            if (allGone) finishJob(&touch, 3, 0.7f);
        }
        return;
    }
}

void phase_1_boy_1::resetLaserBeam() {
    laserBeam->stopAllActions();
    laserBeam->setScale(1.0f);
    laserBeam->runAction(
        Repeat::create(Sequence::create(FadeTo::create(0.7f, 150), FadeTo::create(0.7f, 255)), Repeat::kForever));
}

// --- tool 4, tweezers -----------------------------------------------------------

void phase_1_boy_1::dragTweezers(Touch&) {
    // Over the plate, not under it.
    movingTools[4]->setLocalZOrder(plate->getLocalZOrder() + 1);
    placeTool(4);
    placeProbe(4);
    if (tweezersHolding == 1) {
        if (probeMeets(targetBox(plate, 50, 50)) && plateDirt->getNumberOfRunningActions() == 0) dropPiece();
        return;
    }
    if (plate->getNumberOfRunningActions() > 0 || plateDirt->getNumberOfRunningActions() > 0) return;
    for (size_t j = 0; j < pluckerDirt.size(); ++j) {
        if (probeMeets(targetBox(pluckerDirt[j], 80, 80))) {
            pluckPiece(static_cast<int>(j));
            return;
        }
    }
}

void phase_1_boy_1::pluckPiece(int piece) {
    playSoundEffect("tweezers_pick.mp3");
    movingTools[4]->setTexture("p1_move_tool_4_2.png");
    heldDirtNumber = piece + 1;
    tweezersHolding = 1;
    hintArrows[piece]->setVisible(false);
    pluckerDirt[piece]->setVisible(false);
    slidePlateIn();
}

void phase_1_boy_1::dropPiece() {
    tweezersHolding = 0;
    pluckerDirt[heldDirtNumber - 1]->setPosition(kParkingPoint);  // gone from the mouth
    hintArrows[3]->setVisible(false);
    progressTimer->setPercentage(progressTimer->getPercentage() + 33.33f);
    movingTools[4]->setTexture("p1_move_tool_4_1.png");
    plateDirt->runAction(Sequence::create(
        Show::create(),
        Spawn::create(SoundAction::create("tweezers_put_on_tray.mp3", 0.3f), JumpBy::create(0.3f, {0, 0}, 120, 1)),
        CallFunc::create([this] { ToolComplete_Par(plate->getPosition()); }), DelayTime::create(0.4f),
        CallFunc::create([this] {
            slidePlateOut(0.3f, [this] { plateDirt->setVisible(false); });
            if (++pluckedCount == 3) finishJob(nullptr, 4, 0.7f);
        })));
}

void phase_1_boy_1::cleanUpTweezers() {
    lockInput(0.9f);
    tweezersHolding = 0;
    movingTools[4]->setTexture("p1_move_tool_4_1.png");
    // A piece still in the tweezers falls back into the mouth.
    if (heldDirtNumber >= 1 && pluckerDirt[heldDirtNumber - 1]->getPosition() != kParkingPoint)
        pluckerDirt[heldDirtNumber - 1]->setVisible(true);
    plate->stopAllActions();
    // Stopping the plate also drops its own callback that clears a delivered piece off
    // it; once the plate is away, clear it here, or the plate brings the old piece back.
    plate->runAction(Sequence::create(
        Spawn::create(SoundAction::create("Tool Entry & Exit 1.mp3", 0.3f),
                      EaseOut(MoveTo::create(0.4f, {43 * DesignScaleX() - 500, 367 * DesignScaleY()}), 0.5f)),
        CallFunc::create([this] {
            if (plateDirt->getNumberOfRunningActions() == 0) plateDirt->setVisible(false);
        })));
}

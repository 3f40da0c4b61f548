// The tools that wear targets away by opacity steps: the brush (1) and the
// grinder (10) on their spots, the tissue (2) on the water in her mouth, and
// the round brush (3), drill (5) and laser (6), each of which turns one layer
// of the three stains into the next.
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/particles/particle_system.h"
#include "engine/stage/engine.h"
#include "game/app/design_fit.h"
#include "game/app/sound.h"
#include "game/patients/patient4/phase_4_girl_2.h"
#include "game/treatment/scene_building.h"

using namespace engine;

namespace {

/// A target at or below this opacity is done; one that falls to it is cleared at once.
constexpr uint8_t kThreshold = 100;

/// One tool's work on its targets.
struct SpotWork {
    std::vector<Sprite*> spots;
    /// Change with their spot of the same index (the next stain layer, the cream on a rough spot).
    std::vector<Sprite*> companions;
    int companionStep = 0;
    uint8_t companionWhenCleared = 0;
    /// The target box's size; 0: the spot's whole bounding box.
    float box = 10;
    /// The first spot whose box is hit decides the event, even a done one; otherwise done spots are skipped.
    bool firstHitDecides = true;
    int step = 2;
    float progress = 0;
    /// At most one restart of the particle and the sound per `throttle` seconds, timed on `throttleOn`.
    Node* throttleOn = nullptr;
    float throttle = 0;
    ParticleSystem* particle = nullptr;
    const char* sound = nullptr;
};

/// A box whose lower-left corner is the centre of the target's bounding box.
Rect boxOf(const Node* target, float size) {
    const Rect box = target->getBoundingBox();
    if (size == 0) return box;
    return {box.getMidX(), box.getMidY(), size * DesignScaleX(), size * DesignScaleY()};
}

}  // namespace

void Phase_4_girl_2::dragSpots(int tool, Touch& touch) {
    auto stainLayer = [this](int s) {
        std::vector<Sprite*> layer;
        for (const auto& group : stainGroups) layer.push_back(group[static_cast<size_t>(s)]);
        return layer;
    };
    // 78 events of 3 x 0.4273504274 % clear the three stains of one layer: the bar is exactly full.
    constexpr float kStainProgress = 0.4273504274f;
    SpotWork work;
    switch (tool) {
        case 1:
            brushBubbles->setPosition(touchProbe->getPosition());
            work = {brushDirt, {}, 0, 0, 30, false, 7, 0.7575757576f, touchProbe, 2.43f, brushBubbles,
                    "brushing_teeth.mp3"};
            break;
        case 3:
            drillDustParticle->setPosition(touchProbe->getPosition());
            work = {stainLayer(0), stainLayer(1), 2, 255, 10, true, 2, kStainProgress, touchProbe, 0.46f,
                    drillDustParticle, "brush_hair_round.mp3"};
            break;
        case 5:
            drillDustParticle->setPosition(movingTools[5]->getPosition() + Vec2(-55, 130));
            work = {stainLayer(1), stainLayer(2), 2, 255, 10, true, 2, kStainProgress, touchProbe, 0.46f,
                    drillDustParticle, nullptr};
            break;
        case 6: work = {stainLayer(2), {}, 0, 0, 10, true, 2, kStainProgress}; break;
        case 10:
            grinderParticle->setPosition(touchProbe->getPosition());
            work = {grinderDirt, creamSpots, -7, 0, 25, false, 7, 1.5053768297f, charBody, 0.3f, grinderParticle,
                    nullptr};
            break;
        default: return;
    }

    for (size_t k = 0; k < work.spots.size(); ++k) {
        Sprite* spot = work.spots[k];
        if (!probeMeets(boxOf(spot, work.box))) continue;
        if (spot->getOpacity() < kThreshold) {
            if (work.firstHitDecides) return;
            continue;
        }
        // The laser's beam flares, unless a flare is already running beside its glow.
        if (tool == 6 && laserBeam->getNumberOfRunningActions() == 1)
            laserBeam->runAction(Sequence::create(ScaleTo::create(0.3f, 1.3f, 1.0f), ScaleTo::create(0.3f, 1.0f, 1.0f)));
        hintArrows[k]->setVisible(false);
        spot->setOpacity(static_cast<uint8_t>(spot->getOpacity() - work.step));
        if (!work.companions.empty()) {
            Sprite* companion = work.companions[k];
            companion->setOpacity(static_cast<uint8_t>(std::clamp(companion->getOpacity() + work.companionStep, 0, 255)));
        }
        addProgress(work.progress);
        if (work.throttleOn && work.throttleOn->getNumberOfRunningActions() == 0) {
            work.throttleOn->runAction(DelayTime::create(work.throttle));
            work.particle->resetSystem();
            if (work.sound) toolLoopSoundId = playSoundEffect(work.sound);
        }
        if (spot->getOpacity() <= kThreshold) {
            spot->setOpacity(0);
            if (!work.companions.empty()) work.companions[k]->setOpacity(work.companionWhenCleared);
            ToolComplete_Par(spot->getPosition());
            bool allClear = true;
            for (const Sprite* s : work.spots) allClear = allClear && s->getOpacity() == 0;
            if (allClear) completeNow(&touch, tool);
        }
        return;  // one spot per event
    }
}

void Phase_4_girl_2::dragTissue(Touch& touch) {
    // The tissue wipes with its own middle.
    touchProbe->setPosition(movingTools[2]->getPosition());
    if (!probeMeets(mouthWater->getBoundingBox()) || mouthWater->getOpacity() < kThreshold) return;
    hintArrows[0]->setVisible(false);
    // From 255, 155 wipes of 0.6451612903 % fill the bar exactly.
    mouthWater->setOpacity(static_cast<uint8_t>(mouthWater->getOpacity() - 1));
    addProgress(0.6451612903f);
    if (touchProbe->getNumberOfRunningActions() == 0) {
        touchProbe->runAction(DelayTime::create(0.55f));
        toolLoopSoundId = playSoundEffect("tissue rub 2.mp3");
    }
    if (mouthWater->getOpacity() > kThreshold) return;
    mouthWater->stopAllActions();
    mouthWater->setScale(0);
    mouthWater->setOpacity(0);
    ToolComplete_Par(mouthWater->getPosition());
    completeNow(&touch, 2);
}

/*
 * Wears spots down under the touch probe, at most one spot per touch event. The pick-up starts the
 * held animation, the loop sound and the arrows; each drag places the tool, looks for a spot under
 * the probe, lowers it, feeds the bar and any paired layers, and tests for the end; the release
 * stops the particle and resets an animated tool. Progress lives in the sprites' own opacity or
 * scale, so a tool that is put down and taken up again carries on where it stopped.
 */
#include "game/treatment/tools/scrub_spots.h"

#include <algorithm>

#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/particles/particle_system.h"
#include "game/app/sound.h"
#include "game/treatment/scene_building.h"
#include "game/treatment/tools/hint_arrows.h"
#include "game/treatment/tools/hit_boxes.h"
#include "game/treatment/tools/tool_sound.h"
#include "game/treatment/treatment_scene.h"

using namespace engine;

// Named images win over the stem when both are given.
std::vector<std::string> FrameAnimation::names() const { return images.empty() ? frameNames(stem, frames) : images; }

float ScrubSpots::measure(const Sprite* spot) const {
    return m_row.measure == ScrubSpotsRow::Measure::Opacity ? static_cast<float>(spot->getOpacity()) : spot->getScaleX();
}

// With both thresholds at 100, a hit leaves a spot either above 100 and still workable or cleared
// to 0. Other values must leave no gap between the two, or a spot could be stuck there.
bool ScrubSpots::needsWork(const Sprite* spot) const { return measure(spot) >= m_row.workedFrom; }

void ScrubSpots::lower(Sprite* spot) const {
    // The subtraction is not clamped: it relies on needsWork having passed the spot, so workedFrom
    // must be no smaller than the step. The step is cut to a whole number here, so 2.5 would take
    // 2.
    if (m_row.measure == ScrubSpotsRow::Measure::Opacity)
        spot->setOpacity(static_cast<uint8_t>(spot->getOpacity() - static_cast<int>(m_row.step)));
    else
        spot->setScale(spot->getScaleX() - m_row.step);
}

// Sets exactly 0, the value the all-clear test in drag compares with.
void ScrubSpots::clear(Sprite* spot) const {
    if (m_row.measure == ScrubSpotsRow::Measure::Opacity)
        spot->setOpacity(0);
    else
        spot->setScale(0);
}

void ScrubSpots::start(const ToolUse& use, Touch&) {
    Sprite* tool = use.scene.movingTools[use.tool];
    if (m_row.heldAnimation.exists()) {
        const FrameAnimation& a = m_row.heldAnimation;
        tool->runAction(Repeat::create(Animate::create(a.names(), a.delay), Repeat::kForever));
    }
    if (m_row.loopSound)
        *(m_row.loopSoundId ? m_row.loopSoundId : &use.scene.toolLoopSoundId) = playSoundEffect(m_row.loopSound, true);
    if (m_row.onStart) m_row.onStart();
    showArrowsOver(use.scene, *m_row.spots, [this](const Sprite* spot) { return needsWork(spot); });
}

void ScrubSpots::drag(const ToolUse& use, Touch& touch) {
    TreatmentScene& scene = use.scene;
    Sprite* tool = scene.movingTools[use.tool];
    // Has to come first, since the particle's position and the hit tests below read where the tool
    // and probe now are.
    use.place();
    if (m_row.particle)
        m_row.particle->setPosition(
            m_row.particleAtTool
                ? tool->getPosition() + (m_row.particleOffsetRaw ? m_row.particleOffset : designOffset(m_row.particleOffset))
                : scene.touchProbe->getPosition());

    const auto& spots = *m_row.spots;
    for (size_t j = 0; j < spots.size(); ++j) {
        Sprite* spot = spots[j];
        if (!probeMeets(scene, m_row.wholeSpot ? spot->getBoundingBox() : targetBox(spot, m_row.box))) continue;
        if (!needsWork(spot)) {
            if (m_row.pick == ScrubSpotsRow::Pick::FirstHitDecides) return;
            continue;
        }
        if (!m_row.particleWithSound) burstParticle();
        // The idle check lets a running hit animation play to its end. A held animation repeats
        // for ever on the same sprite, so it keeps this one from starting.
        if (m_row.hitAnimation.exists() && tool->getNumberOfRunningActions() == 0) {
            const FrameAnimation& a = m_row.hitAnimation;
            tool->runAction(Animate::create(a.names(), a.delay));
        }
        if (m_row.onHit) m_row.onHit();
        if (m_row.hidesArrow && j < scene.hintArrows.size()) scene.hintArrows[j]->setVisible(false);
        lower(spot);
        if (m_row.wornAlong) {
            Sprite* over = (*m_row.wornAlong)[j];
            // Clamped, unlike the spot itself, because nothing has checked this sprite's opacity.
            // The paired lists are indexed by spot and must be at least as long as the spot list.
            over->setOpacity(static_cast<uint8_t>(std::max(0, over->getOpacity() - static_cast<int>(m_row.step))));
        }
        if (m_row.nextLayer) {
            Sprite* next = (*m_row.nextLayer)[j];
            // A spot worn from 255 in steps of 7 passes on 23 x 7 = 161 before it clears, so a
            // next layer that began at 0 jumps from 161 to 255 at that moment. A scale step below
            // 1 becomes 0 here, leaving only that jump.
            next->setOpacity(static_cast<uint8_t>(std::min(255, next->getOpacity() + static_cast<int>(m_row.step))));
        }
        scene.progressTimer->setPercentage(scene.progressTimer->getPercentage() + m_row.progressPerHit);
        if (m_row.sound && throttleReady(scene, m_row.throttle)) {
            restartToolSound(scene, m_row.sound, m_row.soundStopsPrevious);
            if (m_row.particleWithSound && m_row.particle) m_row.particle->resetSystem();
        }
        if (measure(spot) <= m_row.clearedAt) {
            clear(spot);
            if (m_row.nextLayer) (*m_row.nextLayer)[j]->setOpacity(255);
            if (m_row.wornAlong) (*m_row.wornAlong)[j]->setOpacity(0);
            bool allClear = true;
            // Recounted from the sprites at each clearing. A spot that starts above 0 but below
            // workedFrom can't be worked and would hold up the end, so spots should start at 0 or
            // at workedFrom and above.
            for (const Sprite* s : spots) allClear = allClear && measure(s) == 0;
            if (m_row.burstOnClear && (m_row.burstOnLastClear || !allClear)) scene.ToolComplete_Par(spot->getPosition());
            if (m_row.onCleared) m_row.onCleared(spot);
            if (allClear) {
                // The callback replaces the default ending entirely, so it has to stop the
                // particle and finish the job itself.
                if (m_row.onAllClear) {
                    m_row.onAllClear(touch);
                } else {
                    if (m_row.particle) m_row.particle->stopSystem();
                    scene.finishJob(&touch, use.tool, m_row.finishDelay);
                }
            }
        }
        return;  // one spot per event
    }
}

void ScrubSpots::burstParticle() {
    if (!m_row.particle) return;
    // With a throttle of 0.3 s, hits at 0, 0.1 and 0.2 s give one burst, and the next comes with
    // the first hit after the delay has run out. Without a timer node each call bursts.
    if (Node* timer = m_row.particleTimer) {
        if (timer->getNumberOfRunningActions() > 0) return;
        timer->runAction(DelayTime::create(m_row.particleThrottle));
    }
    m_row.particle->resetSystem();
}

void ScrubSpots::cleanUp(const ToolUse& use) {
    if (m_row.particle) m_row.particle->stopSystem();
    // An animated tool goes home showing its first frame.
    if (m_row.hitAnimation.exists() || m_row.heldAnimation.exists()) {
        Sprite* tool = use.scene.movingTools[use.tool];
        // The animation has to stop before the texture is set, or its next frame would replace the
        // picture.
        tool->stopAllActions();
        tool->setTexture(use.scene.movingToolImage(use.tool));
    }
}

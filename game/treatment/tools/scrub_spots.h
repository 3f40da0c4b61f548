#pragma once
// Scrubbing over spots: every touch-moved event that finds the probe over a
// spot still to be worked lowers its opacity (or its scale) by a step and
// raises the progress bar; a spot that falls to its threshold is cleared, and
// when every spot is clear the job is finished.
#include <functional>
#include <string>
#include <vector>

#include "engine/math/geometry.h"
#include "game/treatment/tools/tool_behaviour.h"

namespace engine {
class ParticleSystem;
class Sprite;
}  // namespace engine

/// A frame animation of stem1.png .. stemN.png, or of the images named.
struct FrameAnimation {
    const char* stem = nullptr;
    int frames = 0;
    float delay = 0.0f;  // per frame
    std::vector<std::string> images{};

    bool exists() const { return stem || !images.empty(); }
    std::vector<std::string> names() const;
};

struct ScrubSpotsRow {
    const std::vector<engine::Sprite*>* spots = nullptr;
    /// What the scrub takes away: the spot's opacity, or its scale (both axes; read on x).
    enum class Measure { Opacity, Scale };
    Measure measure = Measure::Opacity;
    /// A spot is worked while its measure is at least this ...
    float workedFrom = 100;
    /// ... and cleared (set to 0) once it is at most this after a hit.
    float clearedAt = 100;
    float step = 7;            // taken per hit
    float progressPerHit = 0;  // percent
    engine::Size box{30, 30};  // the spot's target box, design units
    /// The spot's whole bounding box is the target instead (a spill wiped anywhere on it).
    bool wholeSpot = false;
    /// Which spot an event works: the first hit one still to be worked (spots
    /// already done are skipped), or the first hit one whatever its state (when
    /// it is done the event does nothing).
    enum class Pick { SkipDone, FirstHitDecides };
    Pick pick = Pick::SkipDone;

    /// Played on every hit, throttled through the probe; none when null.
    const char* sound = nullptr;
    float throttle = 0;
    /// A new start of the sound stops the one before.
    bool soundStopsPrevious = true;
    /// Reset on every hit (or, with `particleWithSound`, only when the throttled
    /// sound starts again); it follows the probe, or the tool with an offset.
    engine::ParticleSystem* particle = nullptr;
    bool particleWithSound = false;
    bool particleAtTool = false;
    engine::Vec2 particleOffset;  // design units from the tool
    bool particleOffsetRaw = false;  // the offset is in plain units
    /// With a timer node the particle bursts anew at most every `particleThrottle`
    /// s: only at a hit that finds the node idle, which then runs that delay.
    engine::Node* particleTimer = nullptr;
    float particleThrottle = 0;
    /// Run once on the tool at a hit when the tool runs no action.
    FrameAnimation hitAnimation;
    /// At the pick-up: a frame animation repeated for ever and a looping sound (kept in toolLoopSoundId).
    FrameAnimation heldAnimation;
    const char* loopSound = nullptr;
    /// Where the looping sound's id is kept; null: the scene's toolLoopSoundId.
    unsigned* loopSoundId = nullptr;
    /// What else the pick-up does.
    std::function<void()> onStart;
    /// A second layer under the spots (a stain's next stage): it gains what a spot
    /// loses and is full (255) once the spot is cleared. Index by index with the spots.
    const std::vector<engine::Sprite*>* nextLayer = nullptr;
    /// Worn along with the spot of the same index (what covers it): they lose what
    /// the spot loses and are cleared with it.
    const std::vector<engine::Sprite*>* wornAlong = nullptr;
    /// A hit hides the spot's hint arrow (the arrow of the same index).
    bool hidesArrow = true;
    /// A cleared spot bursts with the completion particle and "particle 1.mp3" ...
    bool burstOnClear = true;
    /// ... the last one too (or the job's end has no burst).
    bool burstOnLastClear = true;
    /// What else clearing a spot does.
    std::function<void(engine::Sprite*)> onCleared;
    /// What else a hit does (beside the spot and the bar), before the spot is lowered.
    std::function<void()> onHit;
    /// When every spot is clear; by default the particle stops and the job
    /// finishes (forced release, "progress_bar.mp3", completion after finishDelay).
    std::function<void(engine::Touch&)> onAllClear;
    float finishDelay = 0.7f;
};

class ScrubSpots : public ToolBehaviour {
public:
    explicit ScrubSpots(ScrubSpotsRow row) : m_row(std::move(row)) {}

    void start(const ToolUse& use, engine::Touch& touch) override;
    void drag(const ToolUse& use, engine::Touch& touch) override;
    void cleanUp(const ToolUse& use) override;

    const ScrubSpotsRow& row() const { return m_row; }
    /// The spot still needs the tool.
    bool needsWork(const engine::Sprite* spot) const;

private:
    float measure(const engine::Sprite* spot) const;
    void lower(engine::Sprite* spot) const;
    void clear(engine::Sprite* spot) const;
    void burstParticle();

    ScrubSpotsRow m_row;
};

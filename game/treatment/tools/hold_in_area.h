#pragma once
// Holding a tool in an area (the sprays): while the probe is over the area,
// the progress bar grows a step at a time, each step an animation of its own
// during which further moves do nothing; once the bar has reached its mark
// at such a step, the job is finished.
#include <functional>

#include "engine/math/geometry.h"
#include "game/treatment/tools/tool_behaviour.h"

namespace engine {
class Node;
class ParticleSystem;
}  // namespace engine

struct HoldInAreaRow {
    /// The area: its lower-left corner (design point) and size (design units).
    engine::Vec2 corner;
    engine::Size size;
    float stepPercent = 0;
    float stepTime = 0.3f;
    /// A step that finds the bar at this or more finishes the job instead.
    float doneAt = 99;
    /// Started looping at the pick-up, kept in toolLoopSoundId.
    const char* loopSound = nullptr;
    /// Reset at the pick-up and stopped at the release; it follows the tool with an
    /// offset (x design units, y plain units), at the pick-up and while held.
    engine::ParticleSystem* particle = nullptr;
    engine::Vec2 particleAtPickUp;
    engine::Vec2 particleOffset;
    /// Hint arrow 0 over this node at the pick-up, hidden at the first step (none when null).
    const engine::Node* hintAt = nullptr;
    /// What else a step does.
    std::function<void()> onStep;
    /// The end of the job; the patient decides how it completes (completeLater).
    std::function<void(const ToolUse&, engine::Touch&)> onFilled;
};

class HoldInArea : public ToolBehaviour {
public:
    explicit HoldInArea(HoldInAreaRow row) : m_row(std::move(row)) {}

    void start(const ToolUse& use, engine::Touch& touch) override;
    void drag(const ToolUse& use, engine::Touch& touch) override;
    void cleanUp(const ToolUse& use) override;

    /// The area in the scene layer's space.
    engine::Rect area() const;

private:
    void followTool(const ToolUse& use, engine::Vec2 offset) const;

    HoldInAreaRow m_row;
};

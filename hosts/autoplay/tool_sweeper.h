#pragma once
// Works one tool in hand along its plan: each frame at most one touch move,
// in small steps toward the current target, scrubbing round it, carrying
// pieces to where they go, or sweeping an area row by row. Where the tool's
// working tip sits relative to the finger is measured from the game's probe
// node after every move, so the plan needs no offsets of its own.
#include <string>
#include <vector>

#include "engine/math/geometry.h"
#include "hosts/autoplay/finger.h"
#include "hosts/autoplay/scene_reader.h"
#include "hosts/autoplay/tool_plan.h"

namespace autoplay {

class ToolSweeper {
public:
    /// `fingerAt` is where the finger went down, in drawing coordinates.
    ToolSweeper(const ToolPlan& plan, const SceneReader& scene, engine::Vec2 fingerAt);

    /// One frame: moves the finger once unless every step is done.
    void frame(const SceneReader& scene, Finger& finger);
    bool allDone(const SceneReader& scene);
    /// The step being worked, or null once every step is done.
    const Step* currentStep() const { return m_step < m_plan.steps.size() ? &m_plan.steps[m_step] : nullptr; }
    /// The tool has stayed where it lies over the last moves the finger made while it could
    /// follow: no longer in the finger's hold (laid down by a release between, lifted during
    /// an input lock, dropped by the game), it has to be taken again.
    bool notFollowing() const;
    /// A Carry step's piece that is held now (held, not done yet), or null.
    const engine::Node* heldPiece(const SceneReader& scene) const;
    /// What it is doing now ("brushing brushDirt[3]"), for reports.
    std::string doing() const { return m_doing; }
    /// A sum of what the plan's targets show: it changes whenever the tool gets on.
    static float planMark(const SceneReader& scene, const ToolPlan& plan);

private:
    /// Where the tip should go now, in the work layer's space; false when the plan is done.
    bool aimPoint(const SceneReader& scene, engine::Vec2& aim);
    bool stepDone(const SceneReader& scene, const Step& step) const;
    bool scrubAim(const SceneReader& scene, const Step& step, engine::Vec2& aim);
    bool carryAim(const SceneReader& scene, const Step& step, engine::Vec2& aim);
    bool signedCarryAim(const SceneReader& scene, const Step& step, const std::vector<engine::Node*>& targets,
                        engine::Vec2& aim);
    bool searchAim(const SceneReader& scene, const Step& step, engine::Vec2& aim);
    void planRoute(const SceneReader& scene, const Step& step);
    void measureTip(const SceneReader& scene);
    /// After a move: counts it when the tool could have followed the finger and stayed still.
    void watchTool(const SceneReader& scene, bool fingerMoved);

    const ToolPlan& m_plan;
    size_t m_step = 0;
    engine::Vec2 m_finger;  // work layer space
    engine::Vec2 m_tipOffset;
    engine::Vec2 m_lastTip;
    engine::Vec2 m_toolWas;
    int m_stillMoves = 0;  // finger moves in a row the tool did not follow
    /// Counts the frames the target aimed at has not changed, to widen the scrub round it.
    void noteTarget(const engine::Node& target, const Step& step);
    float m_angle = 0.0f;
    const engine::Node* m_aimedAt = nullptr;
    float m_aimedValue = 0.0f;
    int m_stillFrames = 0;
    bool m_arrived = false;
    std::vector<engine::Vec2> m_route;
    size_t m_routeAt = 0;
    engine::Vec2 m_routeTip;
    std::string m_doing;
};

}  // namespace autoplay

#pragma once
// Work done by hand along a HandPlan: in a popup, or on the patient once no
// tool is lit. Each frame at most one touch: press an available node, then tap
// it, drag something onto its place, or scrub the targets with the game's
// probe, and lift the finger when that round is over.
#include <string>

#include "engine/math/geometry.h"
#include "hosts/autoplay/finger.h"
#include "hosts/autoplay/scene_reader.h"
#include "hosts/autoplay/tool_plan.h"

namespace autoplay {

class HandPlayer {
public:
    /// The plan takes over now (its popup is shown, or no tool is lit and its condition holds).
    static bool active(const HandPlan& plan, const SceneReader& scene, int litTool);
    /// A sum of what the plan's targets show: it changes whenever the work gets on.
    static float planMark(const SceneReader& scene, const HandPlan& plan);

    void frame(const SceneReader& scene, Finger& finger, const HandPlan& plan);
    /// The plan is over: the finger comes up and the next plan starts afresh.
    void reset(const SceneReader& scene, Finger& finger);
    std::string doing() const { return m_doing; }

private:
    enum class State { Idle, Tapped, Moving };
    void press(const SceneReader& scene, Finger& finger, engine::Vec2 layerPoint);
    void moveToward(const SceneReader& scene, Finger& finger, engine::Vec2 want);
    void lift(const SceneReader& scene, Finger& finger, int waitFrames);
    void drag(const SceneReader& scene, Finger& finger, const HandPlan& plan);
    void scrub(const SceneReader& scene, Finger& finger, const HandPlan& plan);

    State m_state = State::Idle;
    int m_index = 0;
    engine::Node* m_pressed = nullptr;
    engine::Vec2 m_finger;  // work layer space
    engine::Vec2 m_tipOffset;
    bool m_tipKnown = false;
    int m_frames = 0;
    int m_wait = 0;
    std::string m_doing;
};

}  // namespace autoplay

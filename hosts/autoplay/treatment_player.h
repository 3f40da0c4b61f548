#pragma once
// The tool cycle of one treatment scene as a child plays it: wait for the lit
// icon (opacity 255), press on it, work the tool along its plan, let go when
// the job is done or the tool has left the hand, and go on with the next.
// While a popup of the plan is shown (or, once no tool is lit, the patient
// needs work by hand) the hand plan plays instead.
#include <memory>
#include <optional>
#include <string>

#include "hosts/autoplay/finger.h"
#include "hosts/autoplay/hand_player.h"
#include "hosts/autoplay/scene_reader.h"
#include "hosts/autoplay/tool_plan.h"
#include "hosts/autoplay/tool_sweeper.h"

namespace autoplay {

class TreatmentPlayer {
public:
    explicit TreatmentPlayer(const PatientPlan* plan) : m_plan(plan) {}
    /// One frame: at most one touch event.
    void frame(const SceneReader& scene, Finger& finger);
    /// The tool lit in the panel (0 when none is).
    int litTool() const { return m_lit; }
    /// "tool 3 (laser), lasering laserDirt[1]", for reports.
    std::string doing() const;
    /// Changes whenever the player gets on: another tool, a target changing.
    float progressMark(const SceneReader& scene) const;

private:
    enum class State { Waiting, Pressed, Working, Holding, Regrab };
    int findLitTool(const SceneReader& scene) const;
    /// Where to press to take the tool, in drawing coordinates; false when it cannot be taken yet.
    bool grabPoint(const SceneReader& scene, const ToolPlan& tool, engine::Vec2& at) const;
    bool inHand(const SceneReader& scene) const;
    void letGo(const SceneReader& scene, Finger& finger, int waitFrames);
    /// Working, a Carry step whose tool the game has let go of with a piece: true
    /// when the finger lets go to take the tool up again.
    bool letGoToRegrab(const SceneReader& scene, Finger& finger);
    /// The finger goes down at `at` to take the tool, and the sweeper starts from there;
    /// false (nothing pressed) when `at` is off the screen.
    bool press(const SceneReader& scene, Finger& finger, const ToolPlan& tool, engine::Vec2 at);
    /// Takes the lying tool up again once the input lock has ended.
    void regrab(const SceneReader& scene, Finger& finger);

    const PatientPlan* m_plan;
    State m_state = State::Waiting;
    int m_lit = 0;
    int m_tool = 0;  // the tool in hand or being taken
    int m_wait = 0;  // frames to wait before the next touch
    int m_held = 0;  // frames the finger has rested after the job
    int m_finishedTool = 0;  // its job looked done when the finger let go ...
    int m_finishedWait = 0;  // ... so it is not taken again before the game moves on
    std::optional<ToolSweeper> m_sweeper;
    const engine::Node* m_regrabbedFor = nullptr;  // the piece the tool was last taken up again for
    std::string m_regrabNode;
    std::string m_note;
    /// Work by hand takes over from the tools while its popup is shown.
    const HandPlan* activeHand(const SceneReader& scene) const;
    HandPlayer m_hand;
    const HandPlan* m_handPlan = nullptr;
};

}  // namespace autoplay

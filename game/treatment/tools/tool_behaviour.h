#pragma once
// What a tool does while it is in the hand. The framework calls a tool's
// behaviour at the pick-up (after placing the tool under the finger), at
// every touch-moved event and at the release; the kit's behaviours run on a
// row of data, and a tool that is one of a kind is a HandWrittenTool.
//
// Sequences and timers: an action run on the scene layer itself ends at a
// release in the patients whose release stops the layer's actions. A tool's
// effects run on its own nodes (tool, probe, plate, popup, targets), what a
// later step needs runs on a timer (scheduleOnce), and a job's completion
// goes through TreatmentScene::finishJob or completeLater, the timer no
// release stops.
#include <functional>

#include "engine/input/touch.h"
#include "game/treatment/tools/tool_grip.h"

class TreatmentScene;

/// The tool in use: the scene, the tool's number and its grip row.
struct ToolUse {
    TreatmentScene& scene;
    int tool;
    const ToolGrip& grip;

    /// The tool under the finger and the probe at its tip, as every drag begins.
    void place() const {
        placeTool(scene, tool, grip);
        placeProbe(scene, tool, grip);
    }
};

class ToolBehaviour {
public:
    virtual ~ToolBehaviour() = default;
    /// At the pick-up, once the tool is under the finger.
    virtual void start(const ToolUse&, engine::Touch&) {}
    /// One touch-moved event with the tool in hand.
    virtual void drag(const ToolUse&, engine::Touch&) {}
    /// At the release, before the tool flies home.
    virtual void cleanUp(const ToolUse&) {}
    /// At the release, after the clean-up: true when the tool went its own way
    /// (a used-up tool sent elsewhere); false lets it fly home to its icon.
    virtual bool sendHome(const ToolUse&) { return false; }
};

/// A tool that is one of a kind: its three steps written by the patient.
class HandWrittenTool : public ToolBehaviour {
public:
    std::function<void(engine::Touch&)> onStart;
    std::function<void(engine::Touch&)> onDrag;
    std::function<void()> onCleanUp;
    std::function<bool()> onSendHome;

    void start(const ToolUse&, engine::Touch& touch) override {
        if (onStart) onStart(touch);
    }
    void drag(const ToolUse&, engine::Touch& touch) override {
        if (onDrag) onDrag(touch);
    }
    void cleanUp(const ToolUse&) override {
        if (onCleanUp) onCleanUp();
    }
    bool sendHome(const ToolUse&) override { return onSendHome && onSendHome(); }
};

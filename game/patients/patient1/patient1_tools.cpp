// Patient 1's nine tools in the hand: where each sits under the finger and
// where its working tip is. The work each tool does on its targets hooks in
// at startTool, dragTool and cleanUpTool.
#include "engine/actions/composite_actions.h"
#include "game/app/design_fit.h"
#include "game/patients/patient1/phase_1_boy_1.h"
#include "game/treatment/scene_building.h"

using namespace engine;

namespace {

struct ToolGrip {
    Vec2 grip;             // from touchPoint to the tool, design units
    Vec2 tip;              // from the tool to its working tip
    bool tipRaw = false;   // the tip offset is in plain units
};

// 1 brush, 2 round brush, 3 laser, 4 tweezers, 5 x-ray scanner, 6 injection,
// 7 cutter, 8 cotton ball, 9 cream.
const ToolGrip kGrips[10] = {
    {},
    {{-60, 60}, {-75, 90}},
    {{-60, 60}, {-75, 70}},
    {{0, 140}, {-87, 175}, true},
    {{-35, 20}, {-120, 35}},
    {{0, 60}, {0, 10}, true},
    {{0, 10}, {0, -120}},
    {{0, 100}, {-5, 120}},
    {{0, 70}, {-5, 0}},
    {{-70, 40}, {-125, -50}},
};

}  // namespace

bool phase_1_boy_1::extraPickUpGuard(int) const {
    // No tool while a plucked piece is still landing on the plate.
    return plateDirt->getNumberOfRunningActions() == 0;
}

// The x-ray scanner searches without the bar.
bool phase_1_boy_1::usesProgressBar(int tool) const { return tool != 5; }

// The tweezers and the needle hold the boy's gaze.
bool phase_1_boy_1::skipsEyeNudge(int tool) const { return tool == 4 || tool == 6; }

void phase_1_boy_1::placeTool(int tool) {
    movingTools[tool]->setPosition(touchPoint + designOffset(kGrips[tool].grip));
}

void phase_1_boy_1::placeProbe(int tool) {
    const ToolGrip& g = kGrips[tool];
    touchProbe->setPosition(movingTools[tool]->getPosition() + (g.tipRaw ? g.tip : designOffset(g.tip)));
}

void phase_1_boy_1::startTool(int tool, Touch&) { placeTool(tool); }

void phase_1_boy_1::dragTool(int tool, Touch&) {
    placeTool(tool);
    placeProbe(tool);
}

void phase_1_boy_1::cleanUpTool(int) {}

#pragma once
// Patient 1's tools in the hand: take one from the panel (also ahead of its
// turn, to try a tool alone) and hold its working tip over a point.
#include "tests/game/patient1_fixture.h"

class Patient1ToolsTest : public Patient1Test {
protected:
    /// The finger goes down on the tool (a cotton ball for tool 8); the pick-up's pop passes.
    void take(int tool) {
        lightIfWaiting(tool);
        takeAt(tool == 8 ? centreOf(boy->cottonBalls[0]) : centreOf(boy->panelTools[tool]));
    }
    void tipTo(engine::Vec2 point) { tipAt(point); }
    void lift() { liftHand(); }
};

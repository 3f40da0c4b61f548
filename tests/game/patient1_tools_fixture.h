#pragma once
// Patient 1's tools in the hand: take one from the panel (also ahead of its
// turn, to try a tool alone) and hold its working tip over a point.
#include "tests/game/patient1_fixture.h"

class Patient1ToolsTest : public Patient1Test {
protected:
    /// Lights the tool's icon alone and brings it to its slot.
    void makeAvailable(int tool) {
        for (int n = 1; n <= 9; ++n) boy->panelTools[n]->setOpacity(n == tool ? 255 : 150);
        engine::Sprite* icon = boy->panelTools[tool];
        icon->stopAllActions();
        if (icon->getPositionY() < 0) icon->setPositionY(icon->getPositionY() + 1024);
    }
    /// The finger goes down on the tool (a cotton ball for tool 8); the pick-up's pop passes.
    void take(int tool) {
        if (boy->panelTools[tool]->getOpacity() != 255) makeAvailable(tool);
        m_finger = tool == 8 ? centreOf(boy->cottonBalls[0]) : centreOf(boy->panelTools[tool]);
        down(m_finger);
        advance(0.25);
        // Where the tip sits from the finger, for this tool.
        moveTo(m_finger);
        m_tipFromFinger = boy->touchProbe->getPosition() - m_finger;
    }
    /// One move event that puts the tool's working tip at the point (scene layer space).
    void tipTo(engine::Vec2 point) {
        m_finger = point - m_tipFromFinger;
        moveTo(m_finger);
    }
    void lift() { up(m_finger); }
    /// Just inside the box whose corner is the middle of the target's bounding box.
    static engine::Vec2 intoBoxOf(const engine::Node* target) {
        const engine::Rect box = target->getBoundingBox();
        return {box.getMidX() + 3, box.getMidY() + 3};
    }

    engine::Vec2 m_finger;
    engine::Vec2 m_tipFromFinger;
};

#pragma once
// Patient 3's treatment scene, with her own nodes and tools in reach, and a
// finger that takes a tool (also ahead of its turn) and puts its tip on a point.
#include "game/patients/patient3/phase3_girlinjury.h"
#include "tests/game/treatment_fixture.h"

class Patient3Test : public TreatmentTest {
protected:
    Phase3_girlinjury* open() {
        TreatmentTest::open(3);
        girl = dynamic_cast<Phase3_girlinjury*>(scene);
        return girl;
    }
    Phase3_girlinjury* openAfterIntro() {
        open();
        advance(kIntroOver);
        return girl;
    }

    /// Lights the tool's icon alone and brings it to its slot.
    void makeAvailable(int tool) {
        for (int n = 1; n <= 7; ++n) girl->panelTools[n]->setOpacity(n == tool ? 255 : 150);
        engine::Sprite* icon = girl->panelTools[tool];
        icon->stopAllActions();
        icon->setPosition(girl->toolSlots[tool]);
    }
    /// The finger goes down on the tool and moves once; the tip's offset is learnt.
    void take(int tool) {
        if (girl->panelTools[tool]->getOpacity() != 255 || girl->panelTools[tool]->getPositionY() < 0)
            makeAvailable(tool);
        m_finger = centreOf(girl->panelTools[tool]);
        down(m_finger);
        moveTo(m_finger);
        m_tipFromFinger = girl->touchProbe->getPosition() - m_finger;
    }
    /// One move event that puts the tool's working tip at the point (scene layer space).
    void tipTo(engine::Vec2 point) {
        m_finger = point - m_tipFromFinger;
        moveTo(m_finger);
    }
    void lift() { up(m_finger); }
    /// Just inside the square whose corner is the middle of the target's bounding box.
    static engine::Vec2 intoSquareOf(const engine::Node* target) {
        const engine::Rect box = target->getBoundingBox();
        return {box.getMidX() + 3, box.getMidY() + 3};
    }
    /// Far from every target.
    static engine::Vec2 nowhere() { return {740, 1000}; }

    engine::Vec2 m_finger;
    engine::Vec2 m_tipFromFinger;
    Phase3_girlinjury* girl = nullptr;
};

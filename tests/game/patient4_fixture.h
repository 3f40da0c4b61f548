#pragma once
// Patient 4's treatment scene after its intro, and a finger that works her
// tools: take one from the panel (also ahead of its turn, to try a tool
// alone) and put its working tip on a point.
#include "game/patients/patient4/phase_4_girl_2.h"
#include "tests/game/patient_fixture.h"

class Patient4Test : public PatientTest<Phase_4_girl_2> {
protected:
    Phase_4_girl_2* openGirl() {
        girl = openAfterIntro();
        return girl;
    }
    /// Lights the tool's icon alone, in its slot.
    void light(int tool) {
        for (int n = 1; n <= 11; ++n) girl->panelTools[n]->setOpacity(n == tool ? 255 : 150);
        engine::Sprite* icon = girl->panelTools[tool];
        icon->stopAllActions();
        icon->setPosition(girl->panelSlots[tool]);
    }
    /// The finger goes down on the tool's icon and makes one move on the spot, which
    /// tells where the working tip sits from the finger.
    void take(int tool) {
        if (girl->panelTools[tool]->getOpacity() != 255) light(tool);
        finger = centreOf(girl->panelTools[tool]);
        down(finger);
        moveTo(finger);
        tipFromFinger = girl->touchProbe->getPosition() - finger;
    }
    /// One move that puts the tool's tip at the point (scene layer space).
    void tip(engine::Vec2 point) {
        finger = point - tipFromFinger;
        moveTo(finger);
    }
    void lift() { up(finger); }
    /// Just inside the box whose lower-left corner is the middle of the target.
    static engine::Vec2 inBox(const engine::Node* target) {
        const engine::Rect box = target->getBoundingBox();
        return {box.getMidX() + 2, box.getMidY() + 2};
    }
    /// Moves of the tip into the target's box until `done` holds (at most `limit`); how many it took.
    template <class Done>
    int tipUntil(const engine::Node* target, Done done, int limit = 400) {
        int moves = 0;
        while (!done() && moves < limit) {
            tip(inBox(target));
            ++moves;
        }
        return moves;
    }

    Phase_4_girl_2* girl = nullptr;
    engine::Vec2 finger;
    engine::Vec2 tipFromFinger;
};

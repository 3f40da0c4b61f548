#pragma once
// Patient 4's treatment scene after its intro, and her tools taken from the
// panel, also ahead of their turn, to try a tool alone.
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
    /// The finger goes down on the tool's icon (lit first if it is not the next tool).
    void take(int tool) {
        if (girl->panelTools[tool]->getOpacity() != 255) light(tool);
        takeAt(centreOf(girl->panelTools[tool]));
    }
    /// Moves of the tip into the target's box until `done` holds (at most `limit`); how many it took.
    template <class Done>
    int tipUntil(const engine::Node* target, Done done, int limit = 400) {
        int moves = 0;
        while (!done() && moves < limit) {
            tipAt(intoBoxOf(target));
            ++moves;
        }
        return moves;
    }

    Phase_4_girl_2* girl = nullptr;
};

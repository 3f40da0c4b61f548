#pragma once
// Patient 2's treatment scene, with his own nodes and tools in reach.
#include "game/patients/patient2/phase_2_boy.h"
#include "tests/game/patient_fixture.h"

class Patient2Test : public PatientTest<Phase_2_boy> {
protected:
    /// The finger goes down on the tool's icon (lit first if it is not); the pick-up's pop passes.
    void take(int tool) {
        lightIfWaiting(tool);
        takeAt(centreOf(boy->panelTools[tool]));
    }
    /// The finger goes down on the tweezers where they lie holding a tooth.
    void retakeTweezers() {
        m_hand = centreOf(boy->movingTools[4]);
        down(m_hand);
        advance(0.25);
    }
    /// The tweezers take hold of tooth k and pull it; the finger lifts once the lock is over.
    void pullTooth(int k) {
        tipAt(intoBoxOf(boy->decayedTeeth[k]));
        advance(2.6);
        liftHand();
    }
};

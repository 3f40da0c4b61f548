#pragma once
// Patient 2's treatment scene, with his own nodes and tools in reach.
#include "game/patients/patient2/phase_2_boy.h"
#include "tests/game/treatment_fixture.h"

class Patient2Test : public TreatmentTest {
protected:
    Phase_2_boy* open() {
        TreatmentTest::open(2);
        boy = dynamic_cast<Phase_2_boy*>(scene);
        return boy;
    }
    Phase_2_boy* openAfterIntro() {
        open();
        advance(kIntroOver);
        return boy;
    }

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
    /// The moment the tweezers hold the pulled tooth and its lock is over.
    void pullTooth(int k) {
        tipAt(intoBoxOf(boy->decayedTeeth[k]));
        advance(2.6);
        liftHand();
    }

    Phase_2_boy* boy = nullptr;
};

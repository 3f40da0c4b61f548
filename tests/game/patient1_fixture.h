#pragma once
// Patient 1's treatment scene, with its own nodes and tools in reach.
#include "game/patients/patient1/phase_1_boy_1.h"
#include "tests/game/treatment_fixture.h"

class Patient1Test : public TreatmentTest {
protected:
    phase_1_boy_1* open() {
        TreatmentTest::open(1);
        boy = dynamic_cast<phase_1_boy_1*>(scene);
        return boy;
    }
    phase_1_boy_1* openAfterIntro() {
        open();
        advance(kIntroOver);
        return boy;
    }

    phase_1_boy_1* boy = nullptr;
};

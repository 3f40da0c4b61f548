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

    Phase_2_boy* boy = nullptr;
};

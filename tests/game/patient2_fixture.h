#pragma once
// Patient 2's treatment scene in a fresh engine.
#include "game/patients/patient2/phase_2_boy.h"
#include "tests/game/patient_fixture.h"

class Patient2Test : public PatientTest<Phase_2_boy> {};

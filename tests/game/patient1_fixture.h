#pragma once
// Patient 1's treatment scene in a fresh engine.
#include "game/patients/patient1/phase_1_boy_1.h"
#include "tests/game/patient_fixture.h"

class Patient1Test : public PatientTest<phase_1_boy_1> {};

#pragma once
// The framework's tests run on patient 1's treatment scene.
#include "game/patients/patient1/phase_1_boy_1.h"
#include "tests/game/patient_fixture.h"

class TreatmentTest : public PatientTest<phase_1_boy_1> {};

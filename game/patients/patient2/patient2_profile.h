#pragma once
// Patient 2's values for the treatment framework.
#include "game/treatment/treatment_profile.h"

const TreatmentProfile& patient2Profile();

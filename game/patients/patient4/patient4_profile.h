#pragma once
// Patient 4's values for the treatment framework.
#include "game/treatment/treatment_profile.h"

const TreatmentProfile& patient4Profile();

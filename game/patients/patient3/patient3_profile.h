#pragma once
// Patient 3's values for the treatment framework.
#include "game/treatment/treatment_profile.h"

const TreatmentProfile& patient3Profile();

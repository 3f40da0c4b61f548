#pragma once
// Patient 1's values for the treatment framework.
#include "game/treatment/treatment_profile.h"

const TreatmentProfile& patient1Profile();

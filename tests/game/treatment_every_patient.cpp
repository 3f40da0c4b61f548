// The patients whose treatment is built: the framework's EveryPatient tests
// run on each of them. A newly built patient joins the list, and the table of
// facts in treatment_fixture.h.
#include "tests/game/treatment_fixture.h"

INSTANTIATE_TEST_SUITE_P(Built, EveryPatient, ::testing::Values(1, 2, 3, 4),
                         [](const ::testing::TestParamInfo<int>& info) { return "patient" + std::to_string(info.param); });

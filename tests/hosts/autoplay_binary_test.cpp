// `molar-clinic --headless --autoplay` as CI runs it: the autoplay plays from
// launch through the treatments built (patients 1 and 4), goes on with Next
// after each and exits 0.
#include <gtest/gtest.h>

#include <string>

#include "clinic_run.h"

namespace {

using host_tests::Outcome;

class AutoplayBinaryTest : public ::testing::Test {
protected:
    Outcome run(const std::string& args) { return host_tests::runClinic(dir.path, args); }

    /// Index of the first event at or after `from` with ev and name, or -1.
    static int find(const host_tests::Trace& trace, int from, const std::string& ev, const std::string& name) {
        return host_tests::findEvent(trace, from, ev, "name", name);
    }

    host_tests::ScratchFolder dir{"mmc-autoplay-"};
};

TEST_F(AutoplayBinaryTest, TreatsPatientOneAndGoesOnWithNext) {
    // A first start with no interstitial ready: the slow loading bar, as on a fresh phone.
    const Outcome out = run("--autoplay --trace -");
    ASSERT_EQ(out.status, 0) << out.errors;
    EXPECT_NE(out.errors.find("phase_1_boy_1: treated"), std::string::npos) << out.errors;

    const int start = find(out.trace, 0, "analytics", "Phase1Boy1ViewStart");
    const int end = find(out.trace, start, "analytics", "Phase1Boy1ViewEnd");
    ASSERT_GE(start, 0);
    // The tools only work in order, so the end event means all nine did their jobs.
    ASSERT_GT(end, start) << out.errors;
    // After the well-done popup, Next leads to the level loading screen and on to the next patient.
    const int loading = find(out.trace, end, "scene", "LoadingScreen");
    ASSERT_GT(loading, end);
    EXPECT_GT(find(out.trace, loading, "scene", "Phase_2_boy"), loading);
}

TEST_F(AutoplayBinaryTest, TreatsPatientFourAndNextLeadsToPatientOne) {
    const Outcome out = run("--autoplay --seed 1 --trace -");
    ASSERT_EQ(out.status, 0) << out.errors;
    EXPECT_NE(out.errors.find("Phase_4_girl_2: treated"), std::string::npos) << out.errors;
    const int start = find(out.trace, 0, "analytics", "Phase4Girl2ViewStart");
    const int end = find(out.trace, start, "analytics", "Phase4Girl2ViewEnd");
    ASSERT_GE(start, 0);
    ASSERT_GT(end, start) << out.errors;
    EXPECT_EQ(find(out.trace, end + 1, "analytics", "Phase4Girl2ViewEnd"), -1) << "the end event comes once";
    const int loading = find(out.trace, end, "scene", "LoadingScreen");
    ASSERT_GT(loading, end);
    EXPECT_GT(find(out.trace, loading, "scene", "phase_1_boy_1"), loading);
}

TEST_F(AutoplayBinaryTest, TakesNoScript) {
    const Outcome out = run("--autoplay --script -");
    EXPECT_EQ(out.status, 2);
    EXPECT_NE(out.errors.find("--autoplay"), std::string::npos) << out.errors;
}

}  // namespace

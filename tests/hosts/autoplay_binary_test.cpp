// `molar-clinic --headless --autoplay` as CI runs it: the autoplay plays from
// launch through the whole treatments of patients 1, 2 and 4, goes on with
// Next after each and exits 0.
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

TEST_F(AutoplayBinaryTest, TreatsEveryBuiltPatientAndGoesOnWithNext) {
    // A first start with no interstitial ready: the slow loading bar, as on a fresh phone.
    const Outcome out = run("--autoplay --trace -");
    ASSERT_EQ(out.status, 0) << out.errors;
    struct Patient {
        const char* scene;
        const char* screen;
        const char* next;
    };
    for (const Patient& p : {Patient{"phase_1_boy_1", "Phase1Boy1View", "Phase_2_boy"},
                             Patient{"Phase_2_boy", "Phase2BoyView", "Phase3_girlinjury"},
                             Patient{"Phase_4_girl_2", "Phase4Girl2View", "phase_1_boy_1"}}) {
        SCOPED_TRACE(p.scene);
        EXPECT_NE(out.errors.find(std::string(p.scene) + ": treated"), std::string::npos) << out.errors;
        const int start = find(out.trace, 0, "analytics", std::string(p.screen) + "Start");
        const int end = find(out.trace, start, "analytics", std::string(p.screen) + "End");
        ASSERT_GE(start, 0);
        // The tools only work in order, so the end event means every tool did its job.
        ASSERT_GT(end, start) << out.errors;
        // Once per treatment: a later end event belongs to a later visit.
        const int again = find(out.trace, end + 1, "analytics", std::string(p.screen) + "End");
        if (again >= 0) {
            EXPECT_GT(again, find(out.trace, end + 1, "analytics", std::string(p.screen) + "Start"));
        }
        // After the well-done popup, Next leads to the level loading screen and on to the next patient.
        const int loading = find(out.trace, end, "scene", "LoadingScreen");
        ASSERT_GT(loading, end);
        EXPECT_GT(find(out.trace, loading, "scene", p.next), loading);
    }
}

TEST_F(AutoplayBinaryTest, TakesNoScript) {
    const Outcome out = run("--autoplay --script -");
    EXPECT_EQ(out.status, 2);
    EXPECT_NE(out.errors.find("--autoplay"), std::string::npos) << out.errors;
}

}  // namespace

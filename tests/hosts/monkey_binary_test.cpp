// `molar-clinic --headless --monkey SEED` as CI runs it: plain runs end well and
// are the same for the same seed; a guided run treats every patient that exists.
#include <gtest/gtest.h>

#include <string>

#include "clinic_run.h"

namespace {

using host_tests::Outcome;

// Plays the game's command line with different monkey options and judges each run by its exit
// status, its error text and its parsed trace. Every run of one test goes through the same scratch
// folder, while the next test gets a new fixture object with its own.
class MonkeyBinaryTest : public ::testing::Test {
protected:
    Outcome run(const std::string& args) { return host_tests::runClinic(dir.path, args); }
    host_tests::ScratchFolder dir{"mmc-monkey-"};
};

TEST_F(MonkeyBinaryTest, APlainRunIsTheSameForTheSameSeed) {
    const Outcome first = run("--monkey 7 --events 60 --trace -");
    ASSERT_EQ(first.status, 0) << first.errors;
    EXPECT_NE(first.errors.find("monkey: seed 7: 60 events"), std::string::npos) << first.errors;
    EXPECT_NE(first.errors.find("nothing went wrong"), std::string::npos) << first.errors;
    // The whole trace is compared, so a single changed event fails. Seed 8 below guards against a
    // run that ignores its seed and would pass this check anyway.
    const Outcome again = run("--monkey 7 --events 60 --trace -");
    EXPECT_EQ(again.trace, first.trace);
    const Outcome other = run("--monkey 8 --events 60 --trace -");
    EXPECT_NE(other.trace, first.trace);
}

TEST_F(MonkeyBinaryTest, AGuidedRunTreatsEveryPatientThatExists) {
    const Outcome out = run("--monkey 3 --guided --trace -");
    ASSERT_EQ(out.status, 0) << out.errors;
    EXPECT_NE(out.errors.find("of them noise"), std::string::npos) << out.errors;
    EXPECT_NE(out.errors.find("phase_1_boy_1: treated"), std::string::npos) << out.errors;
    // findEvent gives an index, or -1 when nothing matches, so even index 0 counts as found.
    EXPECT_GE(host_tests::findEvent(out.trace, 0, "analytics", "name", "Phase1Boy1ViewEnd"), 0);
}

TEST_F(MonkeyBinaryTest, BadOptionsAreRefused) {
    for (const char* args : {"--monkey x", "--monkey 1 --events 0", "--monkey 1 --autoplay", "--monkey 1 --script -",
                             "--guided", "--events 5"}) {
        const Outcome out = run(args);
        // Status 2 sets a refusal apart from a run that crashed, which ends with 1.
        EXPECT_EQ(out.status, 2) << args;
        EXPECT_FALSE(out.errors.empty()) << args;
    }
}

}  // namespace

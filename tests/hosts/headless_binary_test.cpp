// The molar-clinic program run as a user runs it: exit codes, messages and
// the trace of a launch.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "clinic_run.h"

namespace {

using host_tests::Outcome;

// Starts the built program in a shell and judges it only by its exit status, its standard error
// and its JSON trace. The fixture's folder holds the script, the program's data and both output
// files, and is deleted with the fixture. A second run in the same test overwrites the output
// files but finds the data folder as the first run left it.
class HeadlessBinaryTest : public ::testing::Test {
protected:
    /// Runs the program with the script on standard input and the trace on standard output.
    Outcome run(const std::string& script, const std::string& extraArgs = "") {
        // Standard output must carry JSON events alone: parseTrace throws on a line that isn't
        // JSON, and the test fails.
        return host_tests::runClinic(dir.path, "--script - --trace - " + extraArgs, script);
    }

    host_tests::ScratchFolder dir{"mmc-binary-"};
};

TEST_F(HeadlessBinaryTest, WaitingOnlyShowsTheLaunch) {
    const Outcome out = run("wait 1\n");
    EXPECT_EQ(out.status, 0) << out.errors;
    ASSERT_GE(out.trace.size(), 4u);
    for (const auto& event : out.trace) {
        EXPECT_TRUE(event["t"].is_number()) << event;
        EXPECT_TRUE(event["frame"].is_number_unsigned()) << event;
    }
    EXPECT_EQ(out.trace[0]["ev"], "music");
    EXPECT_EQ(out.trace[0]["op"], "play");
    EXPECT_EQ(out.trace[0]["file"], "Surgery_Level_Screen.mp3");
    EXPECT_EQ(out.trace[0]["loop"], true);
    // Compares the whole object, so an extra or missing key fails too, unlike the single-key
    // checks around it.
    EXPECT_EQ(out.trace[1], (nlohmann::json{{"t", 0.0}, {"frame", 0}, {"ev", "volume"}, {"channel", "music"},
                                            {"value", 0.0}}));
    EXPECT_EQ(out.trace[2]["ev"], "analytics");
    EXPECT_EQ(out.trace[2]["op"], "start");
    EXPECT_EQ(out.trace[3]["ev"], "scene");
    EXPECT_EQ(out.trace[3]["name"], "LodingScreen_PortraitQuillbay");
    EXPECT_EQ(out.trace[3]["transition"], "none");
}

TEST_F(HeadlessBinaryTest, BadScriptLineIsNamedAndNothingRuns) {
    const Outcome out = run("wait 1\n\n# comment\ntap 100\nwait 1\n");
    EXPECT_EQ(out.status, 2);
    EXPECT_NE(out.errors.find(":4:"), std::string::npos) << out.errors;
    EXPECT_TRUE(out.trace.empty());
}

TEST_F(HeadlessBinaryTest, BadHostSettingIsRefused) {
    EXPECT_EQ(run("wait 1\n", "--host interstitial=MAYBE").status, 2);
    const Outcome inScript = run("wait 1\nhost icon=perhaps\n");
    EXPECT_EQ(inScript.status, 2);
    EXPECT_NE(inScript.errors.find(":2:"), std::string::npos) << inScript.errors;
}

}  // namespace

// End to end through the headless runner, read back from its trace as a
// player's session: launch, the loading screen, the waiting room, a patient's
// selection and scene; then home, yes, and back in the waiting room.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/nodes/scene.h"
#include "engine/stage/engine.h"
#include "game/app/game_state.h"
#include "hosts/headless/headless_runner.h"
#include "clinic_run.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

class ScreensSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::reset();
        resetGameState();
        setFirstSceneFactory({});
        dataDir = host_tests::testFolder("mmc-screens-");
        std::filesystem::remove_all(dataDir);
        runner = std::make_unique<HeadlessRunner>(&trace, "session.script");
        CommandLine options;
        options.dataDir = dataDir;
        auto host = std::make_shared<SimulatedHost>();
        host->set("interstitial=YES");  // a first start with an interstitial ready
        runner->launch(options, host);
    }
    void TearDown() override {
        runner.reset();
        engine::Engine::reset();
        std::filesystem::remove_all(dataDir);
    }

    int run(const std::string& script) { return host_tests::runScript(*runner, script); }
    host_tests::Trace traceEvents() const { return host_tests::parseTrace(trace.str()); }
    /// The first event at or after `from` whose `key` is `value`, as its index (or -1).
    static constexpr auto find = host_tests::findEvent;

    std::ostringstream trace;
    std::filesystem::path dataDir;
    std::unique_ptr<HeadlessRunner> runner;
};

// The loading bar fills fast (the interstitial is ready at the first poll), the
// waiting room pans in, and a tap on the middle seat calls patient 3 in.
TEST_F(ScreensSessionTest, LaunchToAPatientSelectionWithItsTimings) {
    ASSERT_EQ(run("wait 12\ntap 392 550\nwait 6\n"), 0);
    const auto events = traceEvents();

    const int loading = find(events, 0, "scene", "name", "LodingScreen_PortraitQuillbay");
    const int appOpen = find(events, 0, "host", "method", "AppOpenMethod");
    const int stored = find(events, 0, "store", "op", "set");
    const int room = find(events, 0, "scene", "name", "LevelScreen");
    ASSERT_GE(loading, 0);
    ASSERT_LT(loading, appOpen);
    ASSERT_LT(appOpen, stored);
    ASSERT_LT(stored, room);
    EXPECT_EQ(events[stored]["key"], "FirstTimeRateUs");
    EXPECT_EQ(events[room]["transition"], "none");
    // Flip 2.5 s, one slow tick, the poll at 1.0 s, then 99 fast ticks.
    EXPECT_NEAR(events[room]["t"].get<double>(), 2.5 + 1.0 + 99 * 0.05, 2 * kFrame);

    const int pop = find(events, room, "sound", "file", "bubble pop.mp3");
    ASSERT_GE(pop, 0);
    const double tapTime = events[pop]["t"].get<double>();
    EXPECT_EQ(events[pop + 1]["op"], "input-off");
    struct Step {
        const char* ev;
        const char* key;
        const char* value;
        double after;
    };
    const Step steps[] = {{"sound", "file", "door_open.mp3", 1.5},
                          {"sound", "file", "door_close.mp3", 2.6},
                          {"sound", "file", "Dying Light Bulb.mp3", 3.18},
                          {"host", "method", "interstitialAd", 4.28},
                          {"scene", "name", "Phase3_girlinjury", 4.28},
                          {"engine", "op", "input-on", 5.28}};
    int previous = pop;
    for (const Step& step : steps) {
        const int at = find(events, pop, step.ev, step.key, step.value);
        ASSERT_GT(at, previous) << step.value;
        EXPECT_NEAR(events[at]["t"].get<double>() - tapTime, step.after, 2 * kFrame) << step.value;
        previous = at;
    }
    const int patient = find(events, pop, "scene", "name", "Phase3_girlinjury");
    EXPECT_EQ(events[patient]["transition"], "fade");
    EXPECT_EQ(events[patient]["duration"], 1.0);
    EXPECT_EQ(engine::director().getRunningScene()->getName(), "Phase3_girlinjury");
}

TEST_F(ScreensSessionTest, HomeYesLeadsBackToTheWaitingRoom) {
    // Patient 3's panel sits 250 units up: settings at (65, 950), home to its right;
    // the popup's Yes at (132, 190).
    ASSERT_EQ(run("wait 12\ntap 392 550\nwait 6\ntap 65 950\nwait 1.3\ntap 180 950\nwait 0.5\n"
                  "tap 132 190\nwait 0.1\ndump\n"),
              0);
    const auto events = traceEvents();
    const int patient = find(events, 0, "scene", "name", "Phase3_girlinjury");
    ASSERT_GE(patient, 0);
    const int paused = find(events, patient, "engine", "op", "pause");
    const int resumed = find(events, patient, "engine", "op", "resume");
    const int room = find(events, patient, "scene", "name", "LevelScreen");
    ASSERT_GE(paused, 0);
    ASSERT_GT(resumed, paused);
    ASSERT_GT(room, resumed);
    EXPECT_EQ(events[room]["transition"], "none");
    EXPECT_GE(find(events, paused, "host", "method", "showRectangleBanner"), 0);
    EXPECT_GT(find(events, resumed, "music", "op", "resume"), resumed);
    const int dump = find(events, room, "dump", "scene", "LevelScreen");
    EXPECT_GE(dump, 0);
    EXPECT_EQ(open_check, 0);
    EXPECT_EQ(which_character, 0);  // the new waiting room has settled the choice
}

}  // namespace

// Patient 1 played by hand: the written script patient1_treatment.script runs
// through molar-clinic --headless from a first start, treats the boy with all
// nine tools at fixed coordinates and goes on with Next. The trace must show
// every tool finishing in order, the end event once, and the level loading
// screen after it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "clinic_run.h"

namespace {

std::filesystem::path sourceDir() {
    if (const char* s = std::getenv("MMC_SOURCE_DIR")) return s;
    // Run outside CTest: this file sits in <source>/tests/hosts.
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

/// What the trace must show, in this order; other events may come in between.
struct Landmark {
    const char* what;  ///< for the failure message
    const char* ev;    ///< "sound" (a play of `name`), "analytics" (an event) or "scene"
    const char* name;
};

bool matches(const nlohmann::json& event, const Landmark& mark) {
    if (event.value("ev", "") != mark.ev) return false;
    if (std::string(mark.ev) == "sound") return event.value("op", "") == "play" && event.value("file", "") == mark.name;
    if (std::string(mark.ev) == "analytics") return event.value("op", "") == "event" && event.value("name", "") == mark.name;
    return event.value("name", "") == mark.name;
}

// A tool that ends its job by itself lets go of the tool with "progress_bar.mp3";
// the others have a sound of their own at the moment their job is done.
const Landmark kLandmarks[] = {
    {"the treatment scene opens", "scene", "phase_1_boy_1"},
    {"brush done", "sound", "progress_bar.mp3"},
    {"round brush done", "sound", "progress_bar.mp3"},
    {"laser done", "sound", "progress_bar.mp3"},
    {"first piece on the plate", "sound", "tweezers_put_on_tray.mp3"},
    {"second piece on the plate", "sound", "tweezers_put_on_tray.mp3"},
    {"third piece on the plate", "sound", "tweezers_put_on_tray.mp3"},
    {"tweezers done", "sound", "progress_bar.mp3"},
    {"x-ray found the sore spot", "sound", "ultrasound_scan.mp3"},
    {"close-up opens", "sound", "pop_up_close.mp3"},
    {"injection given", "sound", "injection_put.mp3"},
    {"injection done", "sound", "progress_bar.mp3"},
    {"first cut", "sound", "cutter.mp3"},
    {"second cut", "sound", "cutter.mp3"},
    {"third cut", "sound", "cutter.mp3"},
    {"fourth cut", "sound", "cutter.mp3"},
    {"the gum flap opens", "sound", "yelow_injection.mp3"},
    {"soiled cotton on the plate", "sound", "tweezers_put_on_tray.mp3"},
    {"cream closes the cut", "sound", "ointment_use.mp3"},
    {"cream done", "sound", "progress_bar.mp3"},
    {"close-up closes", "sound", "pop_up_close.mp3"},
    {"well-done popup opens", "sound", "pop up Window open.mp3"},
    {"end event", "analytics", "Phase1Boy1ViewEnd"},
    {"well-done popup flies off", "sound", "pop up Window close.mp3"},
    {"Next opens the level loading screen", "scene", "LoadingScreen"},
};

class Patient1TreatmentScript : public ::testing::Test {
protected:
    host_tests::Outcome run() {
        const std::filesystem::path script = sourceDir() / "tests" / "hosts" / "patient1_treatment.script";
        // A fresh data folder: a first start.
        return host_tests::runClinic(dir.path, "--script " + host_tests::quoted(script) + " --trace -");
    }

    host_tests::ScratchFolder dir{"mmc-patient1-"};
};

TEST_F(Patient1TreatmentScript, TreatsTheBoyAndGoesOnWithNext) {
    const host_tests::Outcome out = run();
    ASSERT_EQ(out.status, 0) << out.errors;
    ASSERT_FALSE(out.trace.empty());

    // Every landmark in order, each after the one before.
    size_t at = 0;
    double lastTime = 0;
    const char* lastSeen = "the launch";
    for (const Landmark& mark : kLandmarks) {
        while (at < out.trace.size() && !matches(out.trace[at], mark)) ++at;
        ASSERT_LT(at, out.trace.size()) << "never reached: " << mark.what << " (" << mark.ev << " " << mark.name
                                        << "); the last landmark was " << lastSeen << " at " << lastTime << " s";
        lastTime = out.trace[at]["t"].get<double>();
        lastSeen = mark.what;
        ++at;
    }

    // One treatment, one end event; the script never leaves the scene but with Next.
    int endEvents = 0;
    std::vector<std::string> scenesAfterTreatment;
    bool inTreatment = false;
    for (const auto& event : out.trace) {
        if (event.value("ev", "") == "analytics" && event.value("name", "") == "Phase1Boy1ViewEnd") ++endEvents;
        if (event.value("ev", "") != "scene") continue;
        if (inTreatment) scenesAfterTreatment.push_back(event.value("name", ""));
        if (event.value("name", "") == "phase_1_boy_1") inTreatment = true;
    }
    EXPECT_EQ(endEvents, 1);
    EXPECT_EQ(scenesAfterTreatment, std::vector<std::string>{"LoadingScreen"});
}

}  // namespace

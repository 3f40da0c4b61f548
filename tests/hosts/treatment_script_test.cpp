// The patients played by hand: a written script (patientN_treatment.script)
// runs through molar-clinic --headless from a first start, treats the patient
// with every tool at fixed coordinates and goes on with Next. The trace must
// show every tool finishing in order, the end event once, and the level
// loading screen after it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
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
const std::vector<Landmark> kPatient1 = {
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

// The grinder ends its job without "progress_bar.mp3"; the drill plays it at its completion.
const std::vector<Landmark> kPatient2 = {
    {"the treatment scene opens", "scene", "Phase_2_boy"},
    {"brush done", "sound", "progress_bar.mp3"},
    {"eighth stone plucked", "sound", "tool1_plucker.mp3"},
    {"plucker done", "sound", "progress_bar.mp3"},
    {"third injection", "sound", "injection_put.mp3"},
    {"injection done", "sound", "progress_bar.mp3"},
    {"first tooth on the plate", "sound", "tweezers_put_on_tray.mp3"},
    {"second tooth on the plate", "sound", "tweezers_put_on_tray.mp3"},
    {"third tooth on the plate", "sound", "tweezers_put_on_tray.mp3"},
    {"tweezers done", "sound", "progress_bar.mp3"},
    {"first new tooth in", "sound", "teeth_joint.mp3"},
    {"second new tooth in", "sound", "teeth_joint.mp3"},
    {"third new tooth in", "sound", "teeth_joint.mp3"},
    {"new teeth done", "sound", "progress_bar.mp3"},
    {"grinder taken", "sound", "cleaning_teeth.mp3"},
    {"drill taken", "sound", "tooth decay drill.mp3"},
    {"drill done", "sound", "progress_bar.mp3"},
    {"spray taken", "sound", "spray.mp3"},
    {"the breath is fresh", "sound", "progress_bar.mp3"},
    {"well-done popup opens", "sound", "pop up Window open.mp3"},
    {"end event", "analytics", "Phase2BoyViewEnd"},
    {"well-done popup flies off", "sound", "pop up Window close.mp3"},
    {"Next opens the level loading screen", "scene", "LoadingScreen"},
};

struct ScriptCase {
    const char* name;
    const char* script;
    const char* scene;
    const char* endEvent;
    const std::vector<Landmark>* landmarks;
    /// Names the script's node dump must show (none: the script dumps nothing).
    std::vector<std::string> dumped{};
};

/// Every node name in a dumped tree.
void collectNames(const nlohmann::json& node, std::set<std::string>& names) {
    names.insert(node.value("name", ""));
    for (const auto& child : node["children"]) collectNames(child, names);
}

class TreatmentScript : public ::testing::TestWithParam<ScriptCase> {
protected:
    host_tests::Outcome run(const char* file) {
        const std::filesystem::path script = sourceDir() / "tests" / "hosts" / file;
        // A fresh data folder: a first start.
        return host_tests::runClinic(dir.path, "--script " + host_tests::quoted(script) + " --trace -");
    }

    host_tests::ScratchFolder dir{"mmc-treatment-"};
};

TEST_P(TreatmentScript, TreatsThePatientAndGoesOnWithNext) {
    const ScriptCase& c = GetParam();
    const host_tests::Outcome out = run(c.script);
    ASSERT_EQ(out.status, 0) << out.errors;
    ASSERT_FALSE(out.trace.empty());

    // Every landmark in order, each after the one before.
    size_t at = 0;
    double lastTime = 0;
    const char* lastSeen = "the launch";
    for (const Landmark& mark : *c.landmarks) {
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
        if (event.value("ev", "") == "analytics" && event.value("name", "") == c.endEvent) ++endEvents;
        if (event.value("ev", "") != "scene") continue;
        if (inTreatment) scenesAfterTreatment.push_back(event.value("name", ""));
        if (event.value("name", "") == c.scene) inTreatment = true;
    }
    EXPECT_EQ(endEvents, 1);
    EXPECT_EQ(scenesAfterTreatment, std::vector<std::string>{"LoadingScreen"});

    if (c.dumped.empty()) return;
    const int dump = host_tests::findEvent(out.trace, 0, "dump", "scene", c.scene);
    ASSERT_GE(dump, 0) << "no dump of " << c.scene;
    std::set<std::string> names;
    collectNames(out.trace[dump]["root"], names);
    for (const std::string& name : c.dumped) EXPECT_EQ(names.count(name), 1u) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Patients, TreatmentScript,
    ::testing::Values(ScriptCase{"Patient1", "patient1_treatment.script", "phase_1_boy_1", "Phase1Boy1ViewEnd", &kPatient1},
                      ScriptCase{"Patient2", "patient2_treatment.script", "Phase_2_boy", "Phase2BoyViewEnd", &kPatient2,
                                 // The ends of the arrays and the nodes no other patient has.
                                 {"chairLayer", "boySeated", "smellParticle", "uvula", "decayedTeeth[2]", "newTeeth[2]",
                                  "toothHints[2]", "brushDirt[5]", "tartarStones[7]", "cavitySpots[3]", "polishSpots[5]",
                                  "plateTeeth[2]", "grinderDisc", "grinderHead", "grinderParticle", "sprayParticle",
                                  "drillDustParticle", "panelTools[10]", "movingTools[10]", "hintArrows[7]"}}),
    [](const ::testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

}  // namespace

// Patient 3 played headless from launch: the autoplay treats her to her end
// event and Next leads to the level loading screen; a dump of her scene shows
// every node her layout names.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "clinic_run.h"

namespace {

using host_tests::Outcome;

// Runs the game from launch and reads her visit back from the trace, where an event's index stands
// for its place in time. One test lets the autoplay play and checks that start, end and next scene
// follow each other. The other taps its way in with a short script, dumps the scene and compares
// the node names with a fixed list.
class Patient3HeadlessTest : public ::testing::Test {
protected:
    // The script text goes with `--script -` in args; autoplay runs leave it out.
    Outcome run(const std::string& args, const std::optional<std::string>& script = std::nullopt) {
        return host_tests::runClinic(dir.path, args, script);
    }
    static int find(const host_tests::Trace& trace, int from, const std::string& ev, const std::string& name) {
        return host_tests::findEvent(trace, from, ev, "name", name);
    }

    host_tests::ScratchFolder dir{"mmc-patient3-"};
};

TEST_F(Patient3HeadlessTest, TheAutoplayTreatsHerToTheEndAndNextLeadsToTheLevelLoadingScreen) {
    const Outcome out = run("--autoplay --trace -");
    ASSERT_EQ(out.status, 0) << out.errors;
    EXPECT_NE(out.errors.find("Phase3_girlinjury: treated"), std::string::npos) << out.errors;
    const int start = find(out.trace, 0, "analytics", "Phase3GirlInjuryViewStart");
    // The later searches begin at this index, so a -1 must stop the test here. A later miss also
    // gives -1, which fails the greater-than checks because start is at least 0.
    ASSERT_GE(start, 0);
    // The tools work only in order, and the end event comes with the second brace on the plate.
    const int end = find(out.trace, start, "analytics", "Phase3GirlInjuryViewEnd");
    ASSERT_GT(end, start) << out.errors;
    EXPECT_GT(host_tests::findEvent(out.trace, start, "sound", "file", "clip put.mp3"), start);
    EXPECT_GT(find(out.trace, end, "scene", "LoadingScreen"), end);
}

TEST_F(Patient3HeadlessTest, ADumpOfHerSceneShowsEveryNodeHerLayoutNames) {
    // The first visit of the waiting room seats her in the middle.
    const Outcome out = run("--script - --trace -", "host interstitial=YES\nwait 11.5\ntap 392 545\nwait 13\ndump\n");
    ASSERT_EQ(out.status, 0) << out.errors;
    const int at = host_tests::findEvent(out.trace, 0, "dump", "scene", "Phase3_girlinjury");
    ASSERT_GE(at, 0);
    std::set<std::string> names;
    // A std::function, because the lambda has to call itself through the captured name. Children
    // are looked up only after contains, since the const operator[] of the JSON library must not
    // be used with a missing key.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
        if (node.contains("name")) names.insert(node["name"].get<std::string>());
        if (node.contains("children"))
            for (const auto& child : node["children"]) walk(child);
    };
    walk(out.trace[at]["root"]);

    // Nodes with plain names; the numbered ones are appended below. Only missing names fail, so
    // further nodes in the dump do no harm.
    std::vector<std::string> expected = {
        "settingPanel", "background",    "chairLayer",      "chair",         "girlSeated",     "characterLayer",
        "charBody",     "charWhitePart", "charEyeballs",    "charFace",      "charEyebrows",   "charOpenEyes",
        "charTearLeft", "charTearRight", "charClosedEyes",  "charMouth",     "mouthPart",      "smellParticle",
        "mouthWater",   "charTeeth",     "charNose",        "charHair",      "brokenToothPart", "plate",
        "plateBrace",   "table",         "toolPanelLayer",  "toolPanel",     "laserBeam",      "bucketLayer",
        "suctionHoseEnd", "bucketBack",  "bucketWater",     "waterPourParticle", "bucketFront", "touchProbe",
        "toolCompleteParticle", "fullScreenParticle", "bubblesParticle", "blackDirtParticle", "progressBack",
        "progressTimer", "progressCircle", "progressIcon"};
    // Both ends are included: members("braceSpots", 1, 2) adds braceSpots[1] and braceSpots[2].
    auto members = [&](const std::string& base, int first, int last) {
        for (int i = first; i <= last; ++i) expected.push_back(base + "[" + std::to_string(i) + "]");
    };
    members("chairGerms", 1, 3);
    members("brushDirt", 1, 6);
    members("roundDirt", 1, 6);
    members("injectionPimples", 1, 3);
    members("braceSpots", 1, 2);
    members("panelTools", 1, 7);
    members("movingTools", 1, 7);
    // Counted from 0, unlike the other arrays here, which makes six names.
    members("hintArrows", 0, 5);
    members("roundHints", 1, 3);
    // EXPECT rather than ASSERT, so one run lists every missing name.
    for (const std::string& name : expected) EXPECT_TRUE(names.count(name)) << name;
}

}  // namespace

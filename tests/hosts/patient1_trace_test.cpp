// Patient 1 plays exactly as recorded: the hand-written script and the autoplay
// (seed 1) are run, and what happens from the boy's scene to the next scene is
// compared event by event, times included, with the traces kept in
// tests/hosts/fixtures. A change in the boy's treatment, meant or not, shows
// here as the first event that differs.
//
// The slice is made independent of what comes before the scene (the launch and
// the waiting room, or other patients played first): times and frames count
// from the scene's own event, and sound ids are renumbered in the order they
// first appear. After a change of behaviour that is meant, write the fixtures
// again with MMC_WRITE_TRACE_FIXTURES=1 and read the difference before
// committing it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "clinic_run.h"

namespace {

std::filesystem::path fixtureDir() {
    const char* source = std::getenv("MMC_SOURCE_DIR");
    const std::filesystem::path root =
        source ? std::filesystem::path(source) : std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
    return root / "tests" / "hosts" / "fixtures";
}

/// Seconds as written in traces: three decimals.
std::string seconds(double t) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", std::round(t * 1000.0) / 1000.0 + 0.0);
    return text;
}

/// The events from the scene event of `scene` to the next scene event (both
/// kept), with time, frame and sound ids made relative to the slice.
host_tests::Trace sceneSlice(const host_tests::Trace& trace, const std::string& scene) {
    const int first = host_tests::findEvent(trace, 0, "scene", "name", scene);
    if (first < 0) return {};
    const long frame0 = trace[first]["frame"].get<long>();
    std::map<long, long> ids{{0, 0}};
    host_tests::Trace slice;
    for (size_t i = static_cast<size_t>(first); i < trace.size(); ++i) {
        nlohmann::json event = trace[i];
        // Times count in frames of the fixed clock: the trace's own times are rounded to
        // milliseconds, so the difference of two of them shifts by one with the start.
        const long frame = event["frame"].get<long>() - frame0;
        event["t"] = seconds(static_cast<double>(frame) / 60.0);
        event["frame"] = frame;
        if (event.value("ev", "") == "sound" && event.contains("id")) {
            const long id = event["id"].get<long>();
            event["id"] = ids.emplace(id, static_cast<long>(ids.size())).first->second;
        }
        slice.push_back(std::move(event));
        if (i > static_cast<size_t>(first) && trace[i].value("ev", "") == "scene") break;
    }
    return slice;
}

struct TraceCase {
    const char* name;
    const char* fixture;
    std::string args;
};

class Patient1Trace : public ::testing::TestWithParam<TraceCase> {
protected:
    host_tests::ScratchFolder dir{"mmc-p1trace-"};
};

TEST_P(Patient1Trace, MatchesTheRecordedTrace) {
    const TraceCase& c = GetParam();
    const host_tests::Outcome out = host_tests::runClinic(dir.path, c.args + " --trace -");
    ASSERT_EQ(out.status, 0) << out.errors;
    const host_tests::Trace slice = sceneSlice(out.trace, "phase_1_boy_1");
    ASSERT_FALSE(slice.empty()) << "the boy's scene never opened";

    const std::filesystem::path fixture = fixtureDir() / c.fixture;
    if (std::getenv("MMC_WRITE_TRACE_FIXTURES")) {
        std::ofstream file(fixture);
        for (const auto& event : slice) file << event.dump() << "\n";
        GTEST_SKIP() << "wrote " << fixture;
    }
    std::ifstream file(fixture);
    ASSERT_TRUE(file) << "no fixture " << fixture;
    const host_tests::Trace expected = host_tests::parseTrace(file);

    for (size_t i = 0; i < std::min(slice.size(), expected.size()); ++i)
        ASSERT_EQ(slice[i], expected[i]) << "event " << i << " differs: got " << slice[i].dump() << "\nexpected "
                                         << expected[i].dump();
    EXPECT_EQ(slice.size(), expected.size());
}

std::string scriptArgs() {
    return "--script " + host_tests::quoted(fixtureDir().parent_path() / "patient1_treatment.script");
}

INSTANTIATE_TEST_SUITE_P(Runs, Patient1Trace,
                         ::testing::Values(TraceCase{"HandWrittenScript", "patient1_script.trace.jsonl", scriptArgs()},
                                           TraceCase{"AutoplaySeed1", "patient1_autoplay_seed1.trace.jsonl",
                                                     "--autoplay --seed 1"}),
                         [](const ::testing::TestParamInfo<TraceCase>& info) { return std::string(info.param.name); });

}  // namespace

// `molar-clinic --headless --autoplay` as CI runs it: the autoplay plays from
// launch through patient 1's whole treatment, goes on with Next and exits 0.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace {

struct Outcome {
    int status = -1;
    std::vector<nlohmann::json> trace;
    std::string errors;
};

class AutoplayBinaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("mmc-autoplay-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    Outcome run(const std::string& args) {
        const std::string command = std::string("'") + MMC_CLINIC_BINARY + "' --headless --data-dir '" +
                                    (dir / "data").string() + "' " + args + " > '" + (dir / "out.jsonl").string() +
                                    "' 2> '" + (dir / "err.txt").string() + "' < /dev/null";
        Outcome out;
        const int raw = std::system(command.c_str());
        out.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        std::ifstream traceFile(dir / "out.jsonl");
        for (std::string line; std::getline(traceFile, line);) out.trace.push_back(nlohmann::json::parse(line));
        std::stringstream errors;
        errors << std::ifstream(dir / "err.txt").rdbuf();
        out.errors = errors.str();
        return out;
    }

    /// Index of the first event at or after `from` with ev and name, or -1.
    static int find(const std::vector<nlohmann::json>& trace, int from, const std::string& ev, const std::string& name) {
        for (size_t i = static_cast<size_t>(std::max(from, 0)); i < trace.size(); ++i)
            if (trace[i]["ev"] == ev && trace[i].value("name", "") == name) return static_cast<int>(i);
        return -1;
    }

    std::filesystem::path dir;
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

TEST_F(AutoplayBinaryTest, TakesNoScript) {
    const Outcome out = run("--autoplay --script -");
    EXPECT_EQ(out.status, 2);
    EXPECT_NE(out.errors.find("--autoplay"), std::string::npos) << out.errors;
}

}  // namespace

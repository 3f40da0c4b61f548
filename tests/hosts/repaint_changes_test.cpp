// Repainting only what changed: patient 1's visit played from its script (the
// waiting room, a fade into the treatment, the first tool's job) with every
// frame drawn twice, once in full and once repainting only the rows where it
// changed. The two pictures must be the same to the byte, frame after frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "clinic_run.h"
#include "engine/render/cairo/cairo_renderer.h"
#include "engine/stage/engine.h"
#include "hosts/headless/headless_runner.h"

namespace {

std::filesystem::path sourceDir() {
    if (const char* s = std::getenv("MMC_SOURCE_DIR")) return s;
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

TEST(RepaintChangesTest, EveryFrameIsTheFullRepaint) {
    // The treatment script up to the end of the first tool.
    std::ifstream full(sourceDir() / "tests/hosts/patient1_treatment.script");
    ASSERT_TRUE(full.good());
    std::string script, line;
    while (std::getline(full, line)) {
        script += line + "\n";
        if (line.rfind("wait 3", 0) == 0) break;
    }
    host_tests::ScratchFolder dir("mmc-repaint-");
    std::ofstream(dir.path / "visit.script") << script;

    CommandLine options;
    options.headless = true;
    options.script = (dir.path / "visit.script").string();
    options.dataDir = dir.path / "data";
    engine::CairoRenderer whole(384, 512), changes(384, 512);
    changes.setThreads(3);
    engine::DrawList list;
    int frames = 0, unchanged = 0, partial = 0, differing = 0, firstDiffering = -1;
    RunEnvironment environment;
    environment.afterFrame = [&] {
        engine::director().render(list);
        whole.render(list);
        const std::vector<engine::RowRange>& rows = changes.renderChanges(list);
        if (rows.empty()) ++unchanged;
        else if (rows != std::vector<engine::RowRange>{{0, 511}}) ++partial;
        const size_t bytes = static_cast<size_t>(whole.stride()) * 512;
        if (std::memcmp(whole.pixels(), changes.pixels(), bytes) != 0) {
            ++differing;
            if (firstDiffering < 0) firstDiffering = frames;
        }
        ++frames;
    };
    ASSERT_EQ(runHeadless(options, environment), 0);
    EXPECT_GT(frames, 2000);
    EXPECT_EQ(differing, 0) << "first at frame " << firstDiffering;
    // Both ways of saving work happen on the way.
    EXPECT_GT(unchanged, 0);
    EXPECT_GT(partial, 0);
    engine::Engine::reset();
}

}  // namespace

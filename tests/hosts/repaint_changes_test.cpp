// Repainting only what changed: patient 1's visit played from its script (the
// waiting room, a fade into the treatment, the first tool's job) with every
// frame drawn twice, once in full and once repainting only the rectangles where
// it changed. The two pictures must be the same to the byte, frame after frame.
#include <gtest/gtest.h>

#include <algorithm>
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
    int frames = 0, unchanged = 0, partial = 0, narrow = 0, differing = 0, firstDiffering = -1, misplaced = 0;
    RunEnvironment environment;
    environment.afterFrame = [&] {
        engine::director().render(list);
        whole.render(list);
        const std::vector<engine::PixelRect>& rects = changes.renderChanges(list);
        if (rects.empty()) ++unchanged;
        else if (rects != std::vector<engine::PixelRect>{{0, 0, 384, 512}}) ++partial;
        // Inside the picture, in bands top first (a band's rectangles share their rows, left
        // to right, apart), so the window may upload each and threads may paint each band.
        for (size_t i = 0; i < rects.size(); ++i) {
            const engine::PixelRect& r = rects[i];
            const bool inside = !r.empty() && r.x >= 0 && r.y >= 0 && r.x + r.width <= 384 && r.y + r.height <= 512;
            const bool ordered = i == 0 || (r.y == rects[i - 1].y ? r.height == rects[i - 1].height &&
                                                                         r.x > rects[i - 1].x + rects[i - 1].width
                                                                   : r.y >= rects[i - 1].y + rects[i - 1].height);
            misplaced += !inside || !ordered;
        }
        if (std::any_of(rects.begin(), rects.end(), [](const engine::PixelRect& r) { return r.width < 384; })) ++narrow;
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
    EXPECT_GT(narrow, 0) << "some frames repaint less than whole rows";
    EXPECT_EQ(misplaced, 0);
    engine::Engine::reset();
}

}  // namespace

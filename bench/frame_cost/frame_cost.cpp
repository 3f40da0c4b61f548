// Instructions per frame of the game's own scenes, counted by callgrind (a figure
// the machine's load cannot move). Plays the game headless from a script, paints
// every frame as the window does (768 x 1024, one thread) and, under callgrind,
// dumps the counts of the frames measured apart from the rest: the scene's first
// frame painted, the paint of each frame of its opening (the worst of them shows
// a picture decoded late), then warm frames, each one's logic (the frame step and
// its input) and its paint. bench/frame_cost.sh runs it and sums the dumps.
// (Callgrind restores its collection state when a function returns, so the
// frames are told apart by dumps, not by switching collection on and off.)
//
// Usage: frame_cost waiting-room|patient1 SOURCE_DIR DATA_DIR
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_DUMP_STATS_AT(label)
#endif

#include "engine/nodes/scene.h"
#include "engine/render/cairo/cairo_renderer.h"
#include "engine/stage/engine.h"
#include "hosts/headless/headless_runner.h"

namespace {

constexpr int kSettleFrames = 180;  // past the scene's opening moves
constexpr int kWarmFrames = 20;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: frame_cost waiting-room|patient1 SOURCE_DIR DATA_DIR\n";
        return 2;
    }
    const std::string which = argv[1];
    const std::filesystem::path source = argv[2], data = argv[3];
    std::string sceneName;
    std::filesystem::path script;
    if (which == "waiting-room") {
        sceneName = "LevelScreen";
        script = data / "waiting-room.script";
        std::filesystem::create_directories(data);
        std::ofstream(script) << "host interstitial=YES\nwait 20\n";
    } else if (which == "patient1") {
        sceneName = "phase_1_boy_1";
        script = source / "tests/hosts/patient1_treatment.script";
    } else {
        std::cerr << "frame_cost: no scene called " << which << "\n";
        return 2;
    }
    CommandLine options;
    options.headless = true;
    options.script = script.string();
    options.dataDir = data / "store";
    options.seed = 7;

    engine::CairoRenderer renderer(768, 1024);
    engine::DrawList list;
    HeadlessRunner* runner = nullptr;
    int inScene = -1, warm = 0;
    RunEnvironment environment;
    environment.launched = [&](HeadlessRunner& r) { runner = &r; };
    environment.afterFrame = [&] {
        const engine::Scene* scene = engine::director().getRunningScene();
        if (inScene >= 0 || (scene && scene->getName() == sceneName)) ++inScene;
        const bool first = inScene == 0, opening = inScene > 0 && inScene <= kSettleFrames;
        const bool measured = inScene > kSettleFrames && warm < kWarmFrames;
        if (measured) CALLGRIND_DUMP_STATS_AT("logic");  // counted since the last frame's paint
        if (first || opening) CALLGRIND_DUMP_STATS_AT("other");
        engine::director().render(list);
        renderer.render(list);
        if (first) CALLGRIND_DUMP_STATS_AT("paint-first");
        if (opening) CALLGRIND_DUMP_STATS_AT("paint-opening");
        if (measured) {
            CALLGRIND_DUMP_STATS_AT("paint");
            if (++warm == kWarmFrames) runner->stop();
        }
    };
    runHeadless(options, environment);
    std::cout << "frames in " << sceneName << ": " << inScene + 1 << ", measured: " << warm << "\n";
    return warm == kWarmFrames ? 0 : 1;
}

// Software renderer cost on the game's own frames: the waiting room with its
// idle animations, from the build's placeholder assets, at 768 x 1024 and at
// twice that (a HiDPI window).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/nodes/scene.h"
#include "engine/render/cairo/cairo_renderer.h"
#include "engine/stage/engine.h"
#include "game/app/clinic_application.h"

namespace {

using namespace engine;

/// The phone host as far as the launch needs it: the interstitial is ready, so the loading bar fills fast.
class ReadyHost : public HostBridge {
public:
    HostResult call(const HostCall& call) override {
        if (call.method == "isLoadinterstitialAd" || call.method == "isIconLoaded") return {true, "YES"};
        return {true, std::nullopt};
    }
};

/// Launches the game and plays frames until the named scene has run for `settle` seconds.
bool reachScene(const char* name, double settle) {
    const char* assetDir = std::getenv("MMC_ASSET_DIR");
    const std::filesystem::path dir = assetDir ? assetDir : MMC_BENCH_ASSET_DIR;
    if (!std::filesystem::is_directory(dir)) return false;
    Engine::reset();
    assets().addDirectory(dir);
    Engine::current().setHost(std::make_shared<ReadyHost>());
    Engine::current().setStore(std::make_shared<KeyValueStore>(std::filesystem::temp_directory_path() / "mmc_bench_store"));
    static ClinicApplication app;
    app.applicationDidFinishLaunching();
    double reached = -1;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        director().mainLoop();
        const Scene* s = director().getRunningScene();
        if (reached < 0 && s && s->getName() == name) reached = director().time();
        if (reached >= 0 && director().time() - reached >= settle) return true;
    }
    return false;
}

void BM_WaitingRoomFrame(benchmark::State& state) {
    if (!reachScene("LevelScreen", 6.0)) {
        state.SkipWithError("the waiting room was not reached (are the placeholder assets built?)");
        return;
    }
    const auto scale = static_cast<int>(state.range(0));
    CairoRenderer renderer(768 * scale, 1024 * scale);
    DrawList list;
    for (auto _ : state) {
        director().mainLoop();
        director().render(list);
        renderer.render(list);
        benchmark::DoNotOptimize(renderer.pixels());
    }
    state.counters["commands"] = static_cast<double>(list.commands.size());
    Engine::reset();
}
BENCHMARK(BM_WaitingRoomFrame)->ArgName("scale")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

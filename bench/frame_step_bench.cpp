// Frame-step benchmark: one call of Director::mainLoop on a running scene of
// 1,000 sprites, each running a sequence of three eased actions for ever.
// Reported per frame, and as "per_action": the time per running action per frame.
#include <benchmark/benchmark.h>

#include "bench/frame_step_scene.h"
#include "engine/input/touch.h"
#include "engine/render/draw_list.h"

namespace {

void reportPerAction(benchmark::State& state) {
    state.counters["per_action"] = benchmark::Counter(static_cast<double>(frame_step::kSprites),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
    state.counters["actions"] = static_cast<double>(frame_step::kSprites);
}

void BM_FrameStep(benchmark::State& state) {
    engine::Engine::reset();
    frame_step::buildScene();
    for (int i = 0; i < 120; ++i) engine::director().mainLoop();  // warm up
    for (auto _ : state) engine::director().mainLoop();
    reportPerAction(state);
    engine::Engine::reset();
}
BENCHMARK(BM_FrameStep);

/// The same with a few timers firing and a touch listener on the layer.
void BM_FrameStepWithTimers(benchmark::State& state) {
    engine::Engine::reset();
    engine::Layer* layer = frame_step::buildScene();
    int ticks = 0;
    layer->schedule([&ticks](float) { ++ticks; }, "every frame", 0.0f);
    layer->schedule([&ticks](float) { ++ticks; }, "progress_done", 0.05f);
    layer->schedule([&ticks](float) { ++ticks; }, "tonsil_action", 0.6f, engine::Node::kRepeatForever, 0.7f);
    auto listener = std::make_shared<engine::TouchListener>();
    listener->onTouchBegan = [](engine::Touch&) { return true; };
    engine::events().addTouchListener(listener, layer);
    for (int i = 0; i < 120; ++i) engine::director().mainLoop();
    for (auto _ : state) engine::director().mainLoop();
    benchmark::DoNotOptimize(ticks);
    reportPerAction(state);
    engine::Engine::reset();
}
BENCHMARK(BM_FrameStepWithTimers);

/// Turning the scene into draw commands (not part of the frame step, for scale).
void BM_RenderDrawList(benchmark::State& state) {
    engine::Engine::reset();
    frame_step::buildScene();
    engine::DrawList list;
    for (int i = 0; i < 10; ++i) {
        engine::director().mainLoop();
        engine::director().render(list);
    }
    for (auto _ : state) {
        engine::director().render(list);
        benchmark::DoNotOptimize(list.commands.data());
    }
    engine::Engine::reset();
}
BENCHMARK(BM_RenderDrawList);

}  // namespace

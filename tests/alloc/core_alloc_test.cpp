// No heap allocation per frame in steady state. This program replaces the global
// operator new with a counting one (so it is its own executable), builds the
// benchmark's scene of 1,000 sprites running eased sequences, warms it up and
// counts the allocations of a few hundred frames: there must be none, also with
// timers firing, a touch listener present, a finger dragging, frame animations
// and the drawing of each frame.
#include <gtest/gtest.h>


#include "bench/frame_step_scene.h"
#include "core_alloc_counter.h"
#include "engine/actions/instant_actions.h"
#include "engine/input/touch.h"
#include "engine/render/draw_list.h"
#include "tests/engine/core_support.h"

namespace {

using namespace engine;

size_t allocations() { return core_alloc::count(); }

class SteadyFrames : public ::testing::Test {
protected:
    void SetUp() override { Engine::reset(); }
    void TearDown() override { Engine::reset(); }
    /// Allocations made by `frames` calls of fn after `warmUp` calls.
    template <class Fn>
    size_t countOver(int warmUp, int frames, Fn&& fn) {
        for (int i = 0; i < warmUp; ++i) fn(i);
        const size_t before = allocations();
        for (int i = 0; i < frames; ++i) fn(warmUp + i);
        return allocations() - before;
    }
};

TEST_F(SteadyFrames, TheCounterCounts) {
    const size_t before = allocations();
    auto* volatile p = new int(3);
    delete p;
    EXPECT_EQ(allocations(), before + 1);
}

TEST_F(SteadyFrames, AThousandSpritesRunningEasedSequences) {
    frame_step::buildScene();
    EXPECT_EQ(countOver(120, 300, [](int) { director().mainLoop(); }), 0u);
}

TEST_F(SteadyFrames, WithTimersFiringAndATouchListener) {
    Layer* layer = frame_step::buildScene();
    int ticks = 0;
    layer->schedule([&ticks](float) { ++ticks; }, "every frame", 0.0f);
    layer->schedule([&ticks](float) { ++ticks; }, "progress_done", 0.05f);
    layer->schedule([&ticks](float) { ++ticks; }, "tonsil_action", 0.6f, Node::kRepeatForever, 0.7f);
    layer->schedule([&ticks](float) { ++ticks; }, "AdLoad", 1.0f, 4294967295u, 0.0f);
    auto listener = std::make_shared<TouchListener>();
    listener->onTouchBegan = [](Touch&) { return true; };
    events().addTouchListener(listener, layer);
    auto keys = std::make_shared<KeyListener>();
    keys->onKeyReleased = [](KeyCode) {};
    events().addKeyListener(keys, layer);
    EXPECT_EQ(countOver(120, 300, [](int) { director().mainLoop(); }), 0u);
    EXPECT_GT(ticks, 300);
}

TEST_F(SteadyFrames, WithAFingerDraggingEveryFrame) {
    Layer* layer = frame_step::buildScene();
    auto listener = std::make_shared<TouchListener>();
    float x = 0;
    listener->onTouchBegan = [](Touch&) { return true; };
    listener->onTouchMoved = [&x, layer](Touch& t) { x = layer->convertTouchToNodeSpace(t).x; };
    events().addTouchListener(listener, layer);
    Scene* scene = director().getRunningScene();
    events().dispatchTouch(scene, TouchPhase::Began, 0, {10, 10}, 1024);
    const size_t n = countOver(60, 300, [scene](int i) {
        events().dispatchTouch(scene, TouchPhase::Moved, 0, {10.0f + static_cast<float>(i % 100), 10}, 1024);
        director().mainLoop();
    });
    EXPECT_EQ(n, 0u);
    EXPECT_GT(x, 0);
    // Taps (began and ended) too, once the buffers have grown.
    EXPECT_EQ(countOver(10, 100,
                        [scene](int) {
                            events().dispatchTouch(scene, TouchPhase::Began, 1, {5, 5}, 1024);
                            events().dispatchTouch(scene, TouchPhase::Ended, 1, {5, 5}, 1024);
                            director().mainLoop();
                        }),
              0u);
}

TEST_F(SteadyFrames, DrawingEachFrame) {
    frame_step::buildScene();
    DrawList list;
    EXPECT_EQ(countOver(60, 300,
                        [&list](int) {
                            director().mainLoop();
                            director().render(list);
                        }),
              0u);
    EXPECT_EQ(list.commands.size(), 0u) << "sprites without images draw nothing";
}

TEST_F(SteadyFrames, SpritesWithImagesAndFrameAnimations) {
    core_test::TempAssets assets;
    assets.image("tooth.png", 16, 16);
    assets.image("p1_move_tool_6_1.png", 20, 20);
    assets.image("p1_move_tool_6_2.png", 24, 24);
    assets.image("p1_move_tool_6_3.png", 28, 28);
    Layer* layer = frame_step::buildScene("tooth.png");
    for (int i = 0; i < 20; ++i) {
        auto* s = layer->addChild(Sprite::create("tooth.png"));
        s->runAction(RepeatForever::create(
            Animate::create({"p1_move_tool_6_1.png", "p1_move_tool_6_2.png", "p1_move_tool_6_3.png"}, 0.1f, i % 2 == 0)));
    }
    DrawList list;
    EXPECT_EQ(countOver(120, 300,
                        [&list](int) {
                            director().mainLoop();
                            director().render(list);
                        }),
              0u);
    EXPECT_EQ(list.commands.size(), static_cast<size_t>(frame_step::kSprites + 20));
}

TEST_F(SteadyFrames, CallbacksInRepeatingSequences) {
    // A repeating sequence whose callback stops another node's (idle) actions.
    Layer* layer = frame_step::buildScene();
    auto lock = Sprite::create();
    Sprite* lockRaw = layer->addChild(lock);
    layer->runAction(RepeatForever::create(Sequence::create(DelayTime::create(1.0f), CallFunc::create([lockRaw] {
                                                                 lockRaw->stopAllActions();
                                                             }))));
    size_t perFrame = countOver(120, 300, [](int) { director().mainLoop(); });
    EXPECT_EQ(perFrame, 0u);
}

}  // namespace

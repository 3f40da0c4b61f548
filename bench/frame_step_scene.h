#pragma once
// The steady scene of the frame-step benchmark and of the allocation test:
// 1,000 sprites on a layer, each running for ever a sequence of three eased
// actions (move, scale, turn), so every frame steps 1,000 top-level actions.
#include <memory>

#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/nodes/layer.h"
#include "engine/nodes/scene.h"
#include "engine/nodes/sprite.h"
#include "engine/stage/engine.h"

namespace frame_step {

inline constexpr int kSprites = 1000;

/// Builds the scene, puts it on the stage and runs its first frame. Returns the layer.
inline engine::Layer* buildScene(const char* image = nullptr) {
    using namespace engine;
    auto scene = Scene::create();
    auto* layer = scene->addChild(Layer::create());
    for (int i = 0; i < kSprites; ++i) {
        auto* s = layer->addChild(image ? Sprite::create(image) : Sprite::create());
        s->setPosition(static_cast<float>(i % 40) * 19.0f, static_cast<float>(i / 40) * 40.0f);
        // Slightly different lengths so that the sprites are not all in the same step.
        const float d = 0.3f + 0.01f * static_cast<float>(i % 17);
        s->runAction(RepeatForever::create(Sequence::create(
            EaseInOut(MoveBy::create(d, {30, 10}), 2.0f),
            EaseBackOut(ScaleTo::create(d, (i % 2) ? 1.3f : 0.8f)),
            EaseIn(MoveBy::create(d, {-30, -10}), 3.0f))));
    }
    director().runWithScene(scene);
    director().mainLoop();
    return layer;
}

}  // namespace frame_step

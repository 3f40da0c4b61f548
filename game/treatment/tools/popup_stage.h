#pragma once
// A popup stage: a layer that grows from nothing to show a close-up and
// shrinks away again, with its sound. The tools that work inside it are
// ordinary rows of the tool table; their targets are the layer's children.
#include "engine/math/geometry.h"

namespace engine {
class Layer;
}

struct PopupStage {
    engine::Layer* layer = nullptr;
    /// The open layer's scale, in design-fit units: times DesignScaleX and DesignScaleY.
    engine::Vec2 openScale{1, 1};
    float time = 0.4f;
    float easeOutRate = 0.4f;
    const char* sound = "pop_up_close.mp3";

    /// Grows the layer to its open scale.
    void open() const;
    /// Shrinks it to nothing.
    void close() const;
    /// The point (scene-layer space) in the layer's own space, where its children are placed.
    engine::Vec2 toLayer(engine::Vec2 scenePoint) const;
};

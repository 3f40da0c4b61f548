#pragma once
// A popup stage: a layer that grows from nothing to show a close-up and
// shrinks away again, with its sound. The tools that work inside it are
// ordinary rows of the tool table; their targets are the layer's children.
// A stage may wait before it grows or shrinks, bounce, tell when it has
// opened or closed, and remove its layer once closed (a popup built afresh at
// every opening); it closes once, however often it is asked to.
#include <functional>

#include "engine/math/geometry.h"
#include "game/treatment/treatment_profile.h"

namespace engine {
class Layer;
class Node;
class Sprite;
}  // namespace engine

struct PopupStage {
    engine::Layer* layer = nullptr;
    /// The open layer's scale, in design-fit units: times DesignScaleX and DesignScaleY ...
    engine::Vec2 openScale{1, 1};
    /// ... or as it stands.
    bool openScaleFitted = true;
    float time = 0.4f;       // to grow
    float closeTime = 0.4f;  // to shrink
    Easing openEasing = Easing::out(0.4f);
    Easing closeEasing = Easing::out(0.4f);
    /// The slides' sound: a cue lasting the slide, or (soundAsCue false) played once as it starts.
    const char* sound = "pop_up_close.mp3";
    const char* closeSound = nullptr;  // another sound for the shrinking
    bool soundAsCue = true;
    float openDelay = 0;
    float closeDelay = 0;
    /// Once it has grown; as it starts to shrink; once it has shrunk (before a removal).
    std::function<void()> onOpened, onClosing, onClosed;
    /// The layer goes from the scene once it has shrunk.
    bool removeOnClose = false;

    /// Grows the layer to its open scale.
    void open();
    /// Shrinks it to nothing; nothing happens while it is already shrinking or gone.
    void close();
    bool isClosing() const { return m_closing; }
    /// Touches wait while the layer grows or shrinks, or while `lock` runs an action.
    bool isBusy(const engine::Node* lock = nullptr) const;
    /// The point (scene-layer space) in the layer's own space, where its children are placed.
    engine::Vec2 toLayer(engine::Vec2 scenePoint) const;

private:
    bool m_closing = false;
};

/// A button or item answers a touch: its sound and a squeeze to 0.9 and back, 0.15 s each way.
void pulseOnTouch(engine::Sprite* button, const char* sound);

#pragma once
// A popup of the girl's treatment: a layer over the scene that grows out of
// scale 0 with a sound, dims the scene, keeps touches off while its board
// runs a delay or it is still growing, has a close button that gives a small
// pulse, and shrinks away and removes itself once, however often it is closed.
#include <functional>
#include <string>

#include "engine/math/geometry.h"
#include "engine/nodes/layer.h"
#include "engine/nodes/sprite.h"

/// How one popup looks and opens. Points are design points in the popup's space.
struct PopupLook {
    std::string layerName, dimName;
    /// The board that keeps touches off while it runs its delay.
    std::string boardName, boardImage;
    engine::Vec2 boardAt;
    float boardLock = 0.0f;
    std::string closeName;
    engine::Vec2 closeAt;
    /// The popup grows from this point of the screen (fractions of its size).
    engine::Vec2 anchor{0.5f, 0.5f};
    float openDelay = 0.0f;
    float growTime = 0.5f;
};

class BoardPopup {
public:
    /// Builds the layer (scale 0) with its dim, board and close button and starts the opening.
    void open(engine::Node* scene, int z, const PopupLook& look);
    /// Shrinks the popup away after 0.3 s (input locked 1 s on `lockSprite`), runs
    /// `afterClose` and removes it. A popup that is already closing stays as it is.
    void close(engine::Sprite* lockSprite, std::function<void()> afterClose);
    bool isOpen() const { return layer != nullptr; }
    /// Open and not closing yet: a close now would take effect.
    bool canClose() const { return layer != nullptr && !m_closing; }
    /// Touches wait while the board runs its delay or the popup still grows or shrinks.
    bool isBusy() const;
    /// The touch point in the popup's own space.
    engine::Vec2 toLocal(engine::Vec2 world) const { return layer->convertToNodeSpace(world); }
    /// True (with the button's sound and pulse) when the point is on the close button.
    bool closeButtonHit(engine::Vec2 local) const;

    engine::Layer* layer = nullptr;
    engine::Sprite* dim = nullptr;
    engine::Sprite* board = nullptr;
    engine::Sprite* closeButton = nullptr;

private:
    bool m_closing = false;
};

/// A button or item answers a tap: the sound and a 0.15 s squeeze to 0.9 and back.
void pulseOnTap(engine::Sprite* sprite, const char* sound);

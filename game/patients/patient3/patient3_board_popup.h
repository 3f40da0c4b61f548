#pragma once
// A popup of the girl's treatment on the kit's popup stage: built afresh at
// every opening, it grows out of nothing with a bounce, dims the scene, keeps
// touches off while its board runs a delay or it is still growing, has a close
// button, and shrinks away once (however often it is closed) and is removed.
#include <functional>
#include <string>

#include "engine/math/geometry.h"
#include "engine/nodes/layer.h"
#include "engine/nodes/sprite.h"
#include "game/treatment/tools/popup_stage.h"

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
    /// After 0.3 s the popup shrinks away (input locked 1 s on `lockSprite`), `afterClose`
    /// runs and the layer goes. A popup that is already closing stays as it is.
    void close(engine::Sprite* lockSprite, std::function<void()> afterClose);
    /// Open and not closing yet: a close now would take effect.
    bool canClose() const { return stage.layer != nullptr && !stage.isClosing(); }
    bool isBusy() const { return stage.isBusy(board); }
    engine::Layer* layer() const { return stage.layer; }
    /// The touch (drawing coordinates) in the popup's own space.
    engine::Vec2 toLocal(engine::Vec2 world) const { return stage.layer->convertToNodeSpace(world); }
    /// True (with the button's sound and pulse) when the point is on the close button.
    bool closeButtonHit(engine::Vec2 local) const;

    PopupStage stage;
    engine::Sprite* dim = nullptr;
    engine::Sprite* board = nullptr;
    engine::Sprite* closeButton = nullptr;
};

#pragma once
// The exit confirmation popup: "all changes will be lost" over a translucent
// full-screen button that swallows every touch beneath it. The settings panel
// opens it with the game paused; Yes abandons the treatment for the waiting
// room, No resumes it, More opens the host's more-apps page.
#include <memory>

#include "engine/math/geometry.h"
#include "engine/nodes/button.h"
#include "engine/nodes/layer.h"
#include "engine/nodes/sprite.h"

class Exit_PopUp_Ad_View : public engine::Layer {
public:
    /// A new, initialised popup, or null when the layer cannot be set up.
    static std::shared_ptr<Exit_PopUp_Ad_View> create();
    bool init() override;

    // Each acts on the touch-began event of its button only.
    void Yes_touchEvent(engine::Button* sender, engine::Button::TouchEventType type);
    void No_touchEvent(engine::Button* sender, engine::Button::TouchEventType type);
    void More_touchEvent(engine::Button* sender, engine::Button::TouchEventType type);
    /// The dim background only swallows touches.
    void Dim_touchEvent(engine::Button* sender, engine::Button::TouchEventType type);

    /// The window size when the popup was made.
    engine::Size popupSize;
    engine::Button* dimButton = nullptr;
    engine::Sprite* warningSprite = nullptr;
    engine::Button* yesButton = nullptr;
    engine::Button* noButton = nullptr;
    engine::Button* moreButton = nullptr;
};

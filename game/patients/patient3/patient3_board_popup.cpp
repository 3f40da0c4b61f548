/*
 * Builds a popup's layer, dim, board and close button, then leaves growing, shrinking and removal
 * to the popup stage. The stage calls back into this code to show the dim once open, hide it as
 * closing starts and forget the sprites at the end. The sprite pointers are valid only from open()
 * until that last callback, so closeButtonHit() needs an open popup.
 */
#include "game/patients/patient3/patient3_board_popup.h"

#include "engine/actions/interval_actions.h"
#include "game/app/design_fit.h"
#include "game/treatment/scene_building.h"

using namespace engine;

void BoardPopup::open(Node* scene, int z, const PopupLook& look) {
    Layer* layer = scene->addChild(Layer::create(), z, look.layerName);
    layer->setAnchorPoint(look.anchor);
    layer->setScale(0);
    dim = addSprite(layer, "transparentblack.png", 0, look.dimName, DesignPoint(384, 512), DesignScale());
    dim->setVisible(false);

    // A fresh stage drops the callbacks and state left from an earlier opening.
    stage = PopupStage{};
    stage.layer = layer;
    stage.openScaleFitted = false;
    stage.time = look.growTime;
    stage.closeTime = 0.5f;
    stage.openEasing = Easing::backOut();
    stage.closeEasing = Easing::backIn();
    stage.sound = "pop up Window open.mp3";
    stage.closeSound = "pop up Window close.mp3";
    stage.soundAsCue = false;
    stage.openDelay = look.openDelay;
    stage.closeDelay = 0.3f;
    stage.removeOnClose = true;
    // The callbacks hold this opening's own dim, not the member, which is set to null later.
    Sprite* shade = dim;
    stage.onOpened = [shade] { shade->setVisible(true); };
    stage.onClosing = [shade] { shade->setVisible(false); };
    stage.open();

    board = addSprite(layer, look.boardImage, 0, look.boardName, DesignPoint(look.boardAt.x, look.boardAt.y),
                      DesignScale());
    board->runAction(DelayTime::create(look.boardLock));
    closeButton = addSprite(layer, "p3_braces_Close_Button.png", 0, look.closeName,
                            DesignPoint(look.closeAt.x, look.closeAt.y), DesignScale());
}

bool BoardPopup::closeButtonHit(Vec2 local) const {
    if (!closeButton->getBoundingBox().containsPoint(local)) return false;
    pulseOnTouch(closeButton, "bubble pop.mp3");
    return true;
}

void BoardPopup::close(Sprite* lockSprite, std::function<void()> afterClose) {
    // A repeated close stops here, and its afterClose is dropped.
    if (!canClose()) return;
    // Whatever else lockSprite was running is cancelled too, so pass a sprite whose actions can be
    // lost.
    lockSprite->stopAllActions();
    lockSprite->runAction(DelayTime::create(1.0f));
    stage.onClosed = [this, afterClose] {
        // Cleared before afterClose runs, so that callback can't use these sprites.
        dim = board = closeButton = nullptr;
        if (afterClose) afterClose();
    };
    stage.close();
}

#include "game/patients/patient3/patient3_board_popup.h"

#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "game/app/design_fit.h"
#include "game/app/sound.h"
#include "game/treatment/scene_building.h"

using namespace engine;

void BoardPopup::open(Node* scene, int z, const PopupLook& look) {
    m_closing = false;
    layer = scene->addChild(Layer::create(), z, look.layerName);
    layer->setAnchorPoint(look.anchor);
    layer->setScale(0);
    dim = addSprite(layer, "transparentblack.png", 0, look.dimName, DesignPoint(384, 512), DesignScale());
    dim->setVisible(false);
    Sprite* shade = dim;
    layer->runAction(Sequence::create(
        DelayTime::create(look.openDelay),
        Spawn::create(CallFunc::create([] { playSoundEffect("pop up Window open.mp3"); }),
                      EaseBackOut(ScaleTo::create(look.growTime, 1.0f))),
        CallFunc::create([shade] { shade->setVisible(true); })));
    board = addSprite(layer, look.boardImage, 0, look.boardName, DesignPoint(look.boardAt.x, look.boardAt.y),
                      DesignScale());
    board->runAction(DelayTime::create(look.boardLock));
    closeButton = addSprite(layer, "p3_braces_Close_Button.png", 0, look.closeName,
                            DesignPoint(look.closeAt.x, look.closeAt.y), DesignScale());
}

bool BoardPopup::isBusy() const {
    return board->getNumberOfRunningActions() > 0 || layer->getNumberOfRunningActions() > 0;
}

bool BoardPopup::closeButtonHit(Vec2 local) const {
    if (!closeButton->getBoundingBox().containsPoint(local)) return false;
    pulseOnTap(closeButton, "bubble pop.mp3");
    return true;
}

void BoardPopup::close(Sprite* lockSprite, std::function<void()> afterClose) {
    // The close button and a scheduled close can both come; the popup goes once.
    if (!layer || m_closing) return;
    m_closing = true;
    lockSprite->stopAllActions();
    lockSprite->runAction(DelayTime::create(1.0f));
    Sprite* shade = dim;
    layer->runAction(Sequence::create(
        DelayTime::create(0.3f), CallFunc::create([shade] { shade->setVisible(false); }),
        Spawn::create(CallFunc::create([] { playSoundEffect("pop up Window close.mp3"); }),
                      EaseBackIn(ScaleTo::create(0.5f, 0.0f))),
        CallFunc::create([this, afterClose] {
            layer = nullptr;
            dim = board = closeButton = nullptr;
            m_closing = false;
            if (afterClose) afterClose();
        }),
        RemoveSelf::create()));
}

void pulseOnTap(Sprite* sprite, const char* sound) {
    playSoundEffect(sound);
    sprite->runAction(
        Sequence::create(ScaleTo::create(0.15f, 0.9f * DesignScale()), ScaleTo::create(0.15f, DesignScale())));
}

/*
 * Scales a popup layer up or down together with its sound, and converts scene points for placing
 * things inside it.
 */
#include "game/treatment/tools/popup_stage.h"

#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/nodes/layer.h"
#include "game/app/design_fit.h"
#include "game/app/sound_action.h"

using namespace engine;

void PopupStage::open() const {
    layer->runAction(
        Spawn::create(EaseOut(ScaleTo::create(time, openScale.x * DesignScaleX(), openScale.y * DesignScaleY()), easeOutRate),
                      SoundAction::create(sound, time)));
}

void PopupStage::close() const {
    layer->runAction(Spawn::create(EaseOut(ScaleTo::create(time, 0), easeOutRate), SoundAction::create(sound, time)));
}

// The conversion goes through world space and undoes the layer's current scale, so the layer needs
// a non-zero scale when this is called.
Vec2 PopupStage::toLayer(Vec2 scenePoint) const {
    return layer->convertToNodeSpace(layer->getParent()->convertToWorldSpace(scenePoint));
}

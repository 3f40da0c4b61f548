/*
 * Clears the uvula's running actions, then starts a rotation and a scaling side by side; each
 * changes its own property, so they overlap freely.
 */
#include "game/treatment/uvula_swing.h"

#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "game/app/design_fit.h"

using namespace engine;

void swingUvula(Sprite* uvula) {
    uvula->stopAllActions();
    // Two rounds of 3 s, then 1.5 s back to upright.
    auto swing = Sequence::create(
        Repeat::create(Sequence::create(RotateTo::create(1.5f, 5.0f), RotateTo::create(1.5f, -5.0f)), 2),
        RotateTo::create(1.5f, 0.0f));
    auto stretch = Repeat::create(Sequence::create(ScaleTo::create(1.2f, DesignScaleX(), 1.1f * DesignScaleY()),
                                                   ScaleTo::create(1.2f, DesignScaleX(), DesignScaleY())),
                                  2);
    uvula->runAction(std::move(swing));
    uvula->runAction(std::move(stretch));
}

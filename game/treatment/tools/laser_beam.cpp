/*
 * Animates the laser's beam with an endless glow and a short flare on top of it. The number of
 * running actions is the only state: one means the glow alone.
 */
#include "game/treatment/tools/laser_beam.h"

#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "game/app/design_fit.h"
#include "game/treatment/scene_building.h"

using namespace engine;

namespace {
void glow(Sprite* beam, float seconds, uint8_t low) {
    beam->runAction(
        Repeat::create(Sequence::create(FadeTo::create(seconds, low), FadeTo::create(seconds, 255)), Repeat::kForever));
}
}  // namespace

Sprite* addLaserBeam(Sprite* laser) {
    Sprite* beam = addSprite(laser, "p4_lasereffect.png", -1, "laserBeam", {22, 310}, 1.0f);
    beam->setAnchorPoint({0.82f, 0.28f});
    beam->setScale(DesignScaleX(), DesignScaleY());
    glow(beam, 1.0f, 200);
    return beam;
}

void flareLaserBeam(Sprite* beam) {
    // A flare raises the count to 2, so repeated hits cannot stack flares. Any other lasting
    // action on the beam would block them too.
    if (beam->getNumberOfRunningActions() == 1)
        beam->runAction(Sequence::create(ScaleTo::create(0.3f, 1.3f, 1.0f), ScaleTo::create(0.3f, 1.0f, 1.0f)));
}

void restLaserBeam(Sprite* beam) {
    beam->stopAllActions();
    // A flare stopped halfway leaves the beam stretched, up to 1.3 wide, so the scale is set back
    // before the glow restarts.
    beam->setScale(1.0f);
    glow(beam, 0.7f, 150);
}

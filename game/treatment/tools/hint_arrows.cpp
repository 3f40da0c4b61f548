/*
 * Pairs arrows with targets by index up to the shorter list; a target that needs no work leaves
 * its arrow untouched, so arrows already showing are not hidden here.
 */
#include "game/treatment/tools/hint_arrows.h"

#include "game/treatment/treatment_scene.h"

void showArrowsOver(TreatmentScene& scene, const std::vector<engine::Sprite*>& targets,
                    const std::function<bool(const engine::Sprite*)>& needsWork) {
    for (size_t j = 0; j < targets.size() && j < scene.hintArrows.size(); ++j) {
        if (!needsWork(targets[j])) continue;
        scene.hintArrows[j]->setPosition(targets[j]->getPosition() + engine::Vec2(0, 30));
        scene.hintArrows[j]->setVisible(true);
    }
}

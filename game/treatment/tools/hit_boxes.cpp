/*
 * Builds hit rectangles from a node's centre and tests the probe against them.
 */
#include "game/treatment/tools/hit_boxes.h"

#include "game/app/design_fit.h"
#include "game/treatment/treatment_scene.h"

using namespace engine;

Rect targetBox(const Node* target, Size size) {
    const Rect box = target->getBoundingBox();
    // At scale 1, a target centred on (120, 120) with size 80 by 80 covers 120 to 200 on both
    // axes.
    return {box.getMidX(), box.getMidY(), size.width * DesignScaleX(), size.height * DesignScaleY()};
}

Rect probeBox(const TreatmentScene& scene, Size size) { return targetBox(scene.touchProbe, size); }

bool probeMeets(const TreatmentScene& scene, const Rect& box) {
    return scene.touchProbe->getBoundingBox().intersectsRect(box);
}

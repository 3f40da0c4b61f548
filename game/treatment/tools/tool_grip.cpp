/*
 * Turns a tool's grip row into positions. placeTool sets the sprite from the touch point, and
 * placeProbe starts from that sprite's position, so the tool has to be placed first.
 */
#include "game/treatment/tools/tool_grip.h"

#include "game/treatment/scene_building.h"
#include "game/treatment/treatment_scene.h"

void placeTool(TreatmentScene& scene, int tool, const ToolGrip& grip, bool atPickUp) {
    const engine::Vec2 offset = atPickUp && grip.ownPickUpGrip ? grip.pickUpGrip : grip.grip;
    scene.movingTools[tool]->setPosition(scene.touchPoint + designOffset(offset));
}

void placeProbe(TreatmentScene& scene, int tool, const ToolGrip& grip) {
    scene.touchProbe->setPosition(scene.movingTools[tool]->getPosition() +
                                  (grip.tipRaw ? grip.tip : designOffset(grip.tip) + grip.tipPlain));
}

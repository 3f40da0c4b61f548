#include "game/treatment/tools/tool_grip.h"

#include "game/treatment/scene_building.h"
#include "game/treatment/treatment_scene.h"

void placeTool(TreatmentScene& scene, int tool, const ToolGrip& grip) {
    scene.movingTools[tool]->setPosition(scene.touchPoint + designOffset(grip.grip));
}

void placeProbe(TreatmentScene& scene, int tool, const ToolGrip& grip) {
    scene.touchProbe->setPosition(scene.movingTools[tool]->getPosition() +
                                  (grip.tipRaw ? grip.tip : designOffset(grip.tip)));
}

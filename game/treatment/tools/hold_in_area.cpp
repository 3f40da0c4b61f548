/*
 * Fills the scene's progress bar in steps while the probe stays in a fixed area. Each move places
 * the tool, brings the particles along and then, if the bar is idle, either starts one step or
 * reports the bar full. Progress is read from the scene's timer and not reset here, so a new
 * pick-up goes on from where the bar stands.
 */
#include "game/treatment/tools/hold_in_area.h"

#include "engine/actions/interval_actions.h"
#include "engine/particles/particle_system.h"
#include "game/app/design_fit.h"
#include "game/app/sound.h"
#include "game/treatment/tools/hit_boxes.h"
#include "game/treatment/treatment_scene.h"

using namespace engine;

Rect HoldInArea::area() const {
    const Vec2 corner = DesignPoint(m_row.corner.x, m_row.corner.y);
    return {corner.x, corner.y, m_row.size.width * DesignScaleX(), m_row.size.height * DesignScaleY()};
}

void HoldInArea::followTool(const ToolUse& use, Vec2 offset) const {
    if (!m_row.particle) return;
    const Vec2 at = use.scene.movingTools[use.tool]->getPosition();
    m_row.particle->setPosition(at + Vec2(offset.x * DesignScaleX(), offset.y));
}

void HoldInArea::start(const ToolUse& use, Touch&) {
    if (m_row.particle) m_row.particle->resetSystem();
    followTool(use, m_row.particleAtPickUp);
    if (m_row.hintAt) {
        use.scene.hintArrows[0]->setPosition(m_row.hintAt->getPosition() + Vec2(0, 30));
        use.scene.hintArrows[0]->setVisible(true);
    }
    // cleanUp does not stop this loop; the id left in the scene is the handle for doing so.
    if (m_row.loopSound) use.scene.toolLoopSoundId = playSoundEffect(m_row.loopSound, true);
}

void HoldInArea::drag(const ToolUse& use, Touch& touch) {
    TreatmentScene& scene = use.scene;
    use.place();
    // Comes after place(), so the particles follow the tool's position from this move.
    followTool(use, m_row.particleOffset);
    // One step at a time: moves while the bar grows do nothing.
    if (!probeMeets(scene, area()) || scene.progressTimer->getNumberOfRunningActions() > 0) return;
    if (m_row.hintAt) scene.hintArrows[0]->setVisible(false);
    const float p = scene.progressTimer->getPercentage();
    // With steps of 20 and a mark of 99, five steps take the bar from 0 to 100 and the sixth
    // qualifying move calls onFilled. The bar is left as it is, so a further move in the area
    // would get here again.
    if (p >= m_row.doneAt) {
        if (m_row.onFilled) m_row.onFilled(use, touch);
        return;
    }
    if (m_row.onStep) m_row.onStep();
    scene.progressTimer->runAction(ProgressFromTo::create(m_row.stepTime, p, p + m_row.stepPercent));
}

void HoldInArea::cleanUp(const ToolUse&) {
    if (m_row.particle) m_row.particle->stopSystem();
}

#include "game/treatment/tools/carry_to_plate.h"

#include "engine/nodes/sprite.h"
#include "game/app/sound.h"
#include "game/treatment/scene_building.h"
#include "game/treatment/tools/hint_arrows.h"
#include "game/treatment/tools/hit_boxes.h"
#include "game/treatment/treatment_scene.h"

using namespace engine;

void CarryToPlate::start(const ToolUse& use, Touch&) {
    showArrowsOver(use.scene, *m_row.pieces, [](const Sprite* piece) { return piece->isVisible(); });
}

void CarryToPlate::drag(const ToolUse& use, Touch&) {
    const Plate& plate = *m_row.plate;
    // Over the plate, not under it.
    use.scene.movingTools[use.tool]->setLocalZOrder(plate.sprite->getLocalZOrder() + 1);
    use.place();
    if (*m_row.holding == 1) {
        if (probeOverPlate(use.scene, plate) && m_row.load->getNumberOfRunningActions() == 0) drop(use);
        return;
    }
    if (plate.sprite->getNumberOfRunningActions() > 0 || m_row.load->getNumberOfRunningActions() > 0) return;
    const auto& pieces = *m_row.pieces;
    for (size_t j = 0; j < pieces.size(); ++j) {
        if (probeMeets(use.scene, targetBox(pieces[j], m_row.pieceBox))) {
            pick(use, static_cast<int>(j));
            return;
        }
    }
}

void CarryToPlate::pick(const ToolUse& use, int piece) {
    playSoundEffect(m_row.pickSound);
    use.scene.movingTools[use.tool]->setTexture(m_row.holdingImage);
    *m_row.heldPiece = piece + 1;
    *m_row.holding = 1;
    use.scene.hintArrows[static_cast<size_t>(piece)]->setVisible(false);
    (*m_row.pieces)[static_cast<size_t>(piece)]->setVisible(false);
    slidePlateIn(use.scene, *m_row.plate);
}

void CarryToPlate::drop(const ToolUse& use) {
    TreatmentScene& scene = use.scene;
    *m_row.holding = 0;
    (*m_row.pieces)[static_cast<size_t>(*m_row.heldPiece - 1)]->setPosition(kParkingPoint);  // gone from the mouth
    scene.progressTimer->setPercentage(scene.progressTimer->getPercentage() + m_row.progressPerDrop);
    scene.movingTools[use.tool]->setTexture(m_row.emptyImage);
    const CarryToPlateRow row = m_row;
    const int tool = use.tool;
    dropOntoPlate(scene, *row.plate, row.load, {}, [&scene, row, tool] {
        Sprite* load = row.load;
        slidePlateOut(*row.plate, row.plate->leaves, [load] { load->setVisible(false); });
        if (++*row.delivered == static_cast<int>(row.pieces->size())) scene.finishJob(nullptr, tool, row.finishDelay);
    });
}

void CarryToPlate::cleanUp(const ToolUse& use) {
    if (m_row.releaseLock > 0) use.scene.lockInput(m_row.releaseLock);
    *m_row.holding = 0;
    use.scene.movingTools[use.tool]->setTexture(m_row.emptyImage);
    // A piece still in the tool falls back where it was.
    if (*m_row.heldPiece >= 1) {
        Sprite* held = (*m_row.pieces)[static_cast<size_t>(*m_row.heldPiece - 1)];
        if (held->getPosition() != kParkingPoint) held->setVisible(true);
    }
    // Sending the plate away also drops its own callback that clears a delivered
    // piece off it; once the plate is away, clear it here, or it brings the old piece back.
    Sprite* load = m_row.load;
    slidePlateOut(*m_row.plate, m_row.plate->sentAway, [load] {
        if (load->getNumberOfRunningActions() == 0) load->setVisible(false);
    });
}

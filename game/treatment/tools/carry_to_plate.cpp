/*
 * Moves pieces one at a time from their places to a plate, as a small state machine driven by
 * drag. While holding is 0 a move may pick a piece, which hides it and calls the plate in; while
 * it is 1 a move may drop the piece, which parks it and starts the landing. The counters live in
 * the patient's scene and are reached through the row's pointers, so they outlast a single use of
 * the tool. A piece is hidden while carried and moved to kParkingPoint once dropped, and cleanUp
 * uses that difference to decide what to restore.
 */
#include "game/treatment/tools/carry_to_plate.h"

#include "engine/actions/interval_actions.h"
#include "engine/nodes/sprite.h"
#include "game/app/sound.h"
#include "game/treatment/scene_building.h"
#include "game/treatment/tools/hint_arrows.h"
#include "game/treatment/tools/hit_boxes.h"
#include "game/treatment/treatment_scene.h"

using namespace engine;

void CarryToPlate::start(const ToolUse& use, Touch&) {
    if (m_row.onStart) m_row.onStart();
    // Pieces dropped earlier are still hidden, so they get no arrow when the tool is picked up
    // again.
    showArrowsOver(use.scene, *m_row.pieces, [](const Sprite* piece) { return piece->isVisible(); });
}

void CarryToPlate::drag(const ToolUse& use, Touch& touch) {
    const Plate& plate = *m_row.plate;
    // Over the plate, not under it.
    if (m_row.raisesTool) use.scene.movingTools[use.tool]->setLocalZOrder(plate.sprite->getLocalZOrder() + 1);
    use.place();
    const bool plateBusy = plate.sprite->getNumberOfRunningActions() > 0;
    if (*m_row.holding == 1) {
        const bool over = m_row.dropsOnArrow
                              ? !plateBusy && probeMeets(use.scene, use.scene.hintArrows[static_cast<size_t>(plate.arrow)]
                                                                        ->getBoundingBox())
                              : probeOverPlate(use.scene, plate);
        if (over && m_row.load->getNumberOfRunningActions() == 0) drop(use, touch);
        // Leaving here keeps a drop and the next pick-up from happening in the same move.
        return;
    }
    // All pieces share one load sprite, so no new piece is taken until the plate and the load have
    // both come to rest.
    if (plateBusy || m_row.load->getNumberOfRunningActions() > 0) return;
    const auto& pieces = *m_row.pieces;
    for (size_t j = 0; j < pieces.size(); ++j) {
        const Rect box = m_row.wholePiece ? pieces[j]->getBoundingBox() : targetBox(pieces[j], m_row.pieceBox);
        // Visibility is not tested: dropped pieces are out of reach because they are parked at
        // (100000, 100000). The first piece met wins, so overlapping boxes still give one pick-up.
        if (probeMeets(use.scene, box)) {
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
    // showArrowsOver put arrow j over piece j, so one index hides both.
    use.scene.hintArrows[static_cast<size_t>(piece)]->setVisible(false);
    (*m_row.pieces)[static_cast<size_t>(piece)]->setVisible(false);
    slidePlateIn(use.scene, *m_row.plate);
}

int CarryToPlate::dropped() const {
    int n = 0;
    // The position itself is the record of a drop, so moving a parked piece elsewhere would lower
    // this count.
    for (const Sprite* piece : *m_row.pieces) n += piece->getPosition() == kParkingPoint ? 1 : 0;
    return n;
}

void CarryToPlate::drop(const ToolUse& use, Touch& touch) {
    TreatmentScene& scene = use.scene;
    *m_row.holding = 0;
    // heldPiece counts from 1, so piece 3 is index 2. It keeps its value after the drop.
    const size_t held = static_cast<size_t>(*m_row.heldPiece - 1);
    (*m_row.pieces)[held]->setPosition(kParkingPoint);  // gone from the mouth
    if (m_row.droppedFlags) m_row.droppedFlags[held] = 1;
    const float p = scene.progressTimer->getPercentage();
    // With the bar at 40 and 20 per drop it ends at 60, either over progressTime or at once when
    // that is 0.
    if (m_row.progressTime > 0)
        scene.progressTimer->runAction(ProgressFromTo::create(m_row.progressTime, p, p + m_row.progressPerDrop));
    else
        scene.progressTimer->setPercentage(p + m_row.progressPerDrop);
    scene.movingTools[use.tool]->setTexture(m_row.emptyImage);
    // Must follow the parking above, so that the current piece is counted: with three pieces the
    // third drop gives 3.
    const bool last = dropped() == static_cast<int>(m_row.pieces->size());
    if (last && m_row.onLastDrop) m_row.onLastDrop(touch);
    // The landing callback runs later, so it takes copies of the row and tool index and depends on
    // neither this object nor the ToolUse.
    const CarryToPlateRow row = m_row;
    const int tool = use.tool;
    dropOntoPlate(scene, *row.plate, row.load, {}, [&scene, row, tool] {
        Sprite* load = row.load;
        slidePlateOut(*row.plate, row.plate->leaves, [load] { load->setVisible(false); });
        // delivered rises at the landing, later than dropped(), so the job ends only once the last
        // piece is down. With onLastDrop set, that callback has already taken over the ending.
        if (++*row.delivered == static_cast<int>(row.pieces->size()) && !row.onLastDrop)
            scene.finishJob(nullptr, tool, row.finishDelay);
    });
}

void CarryToPlate::cleanUp(const ToolUse& use) {
    if (m_row.releaseLock > 0) use.scene.lockInput(m_row.releaseLock);
    *m_row.holding = 0;
    use.scene.movingTools[use.tool]->setTexture(m_row.emptyImage);
    // A piece still in the tool falls back where it was.
    if (*m_row.heldPiece >= 1) {
        Sprite* held = (*m_row.pieces)[static_cast<size_t>(*m_row.heldPiece - 1)];
        // heldPiece may still name a piece that was delivered; its parked position shows that, and
        // it must stay hidden.
        if (held->getPosition() != kParkingPoint) held->setVisible(true);
    }
    // The last piece may still be landing, and its callback is what slides the plate out and
    // counts the delivery.
    if (m_row.keepsPlateWhenDone && dropped() == static_cast<int>(m_row.pieces->size())) return;
    // Sending the plate away also drops its own callback that clears a delivered
    // piece off it; once the plate is away, clear it here, or it brings the old piece back.
    Sprite* load = m_row.load;
    if (m_row.plate->sentAway.clearsLoadFirst) load->setVisible(false);
    slidePlateOut(*m_row.plate, m_row.plate->sentAway, [load] {
        if (load->getNumberOfRunningActions() == 0) load->setVisible(false);
    });
}

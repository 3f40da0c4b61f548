#pragma once
// Carrying pieces to the plate: the tool picks a piece up where the probe
// meets it (the plate slides in), carries it, and drops it when the probe is
// over the plate (the piece is gone from the mouth and lands on the plate).
// When the last piece has landed the job is finished. A tool let go while it
// carries a piece drops it back where it was and the plate is sent away.
#include <functional>
#include <vector>

#include "engine/math/geometry.h"
#include "game/treatment/tools/plate.h"
#include "game/treatment/tools/tool_behaviour.h"

namespace engine {
class Sprite;
}

struct CarryToPlateRow {
    const std::vector<engine::Sprite*>* pieces = nullptr;
    engine::Size pieceBox{80, 80};
    /// A piece's whole bounding box is its target instead.
    bool wholePiece = false;
    /// Pieces are dropped where the probe meets the plate's arrow, once the plate has arrived.
    bool dropsOnArrow = false;
    /// The tool is drawn over the plate while it carries (the plate lies on the scene layer).
    bool raisesTool = true;
    const Plate* plate = nullptr;
    /// The plate's child that shows the delivered piece.
    engine::Sprite* load = nullptr;
    const char* pickSound = nullptr;
    const char* holdingImage = nullptr;  // the tool's picture while it holds a piece
    const char* emptyImage = nullptr;
    float progressPerDrop = 0;
    float progressTime = 0;  // the bar grows over this long at a drop
    /// An input lock the release adds to the framework's.
    float releaseLock = 0;
    float finishDelay = 0.7f;
    /// What else the pick-up does.
    std::function<void()> onStart;
    /// At the drop of the last piece, instead of finishing the job once it has landed.
    std::function<void(engine::Touch&)> onLastDrop;
    /// A release after the last drop leaves the plate to slide away by itself.
    bool keepsPlateWhenDone = false;
    /// The carrying state, kept where the patient's scene shows it:
    int* holding = nullptr;    // 1 while a piece is in the tool
    int* heldPiece = nullptr;  // 1-based number of the piece last picked, 0 before the first
    int* delivered = nullptr;  // pieces on the plate so far
    int* droppedFlags = nullptr;  // one per piece, 1 once it is dropped (optional)
};

class CarryToPlate : public ToolBehaviour {
public:
    explicit CarryToPlate(CarryToPlateRow row) : m_row(row) {}

    void start(const ToolUse& use, engine::Touch& touch) override;
    void drag(const ToolUse& use, engine::Touch& touch) override;
    void cleanUp(const ToolUse& use) override;

private:
    void pick(const ToolUse& use, int piece);
    void drop(const ToolUse& use, engine::Touch& touch);
    /// Pieces dropped so far, counting one still landing.
    int dropped() const;

    CarryToPlateRow m_row;
};

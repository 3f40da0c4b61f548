#pragma once
// Carrying pieces to the plate: the tool picks a piece up where the probe
// meets it (the plate slides in), carries it, and drops it when the probe is
// over the plate (the piece is gone from the mouth and lands on the plate).
// When the last piece has landed the job is finished. A tool let go while it
// carries a piece drops it back where it was and the plate is sent away.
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
    const Plate* plate = nullptr;
    /// The plate's child that shows the delivered piece.
    engine::Sprite* load = nullptr;
    const char* pickSound = nullptr;
    const char* holdingImage = nullptr;  // the tool's picture while it holds a piece
    const char* emptyImage = nullptr;
    float progressPerDrop = 0;
    /// An input lock the release adds to the framework's.
    float releaseLock = 0;
    float finishDelay = 0.7f;
    /// The carrying state, kept where the patient's scene shows it:
    int* holding = nullptr;    // 1 while a piece is in the tool
    int* heldPiece = nullptr;  // 1-based number of the piece last picked, 0 before the first
    int* delivered = nullptr;  // pieces on the plate so far
};

class CarryToPlate : public ToolBehaviour {
public:
    explicit CarryToPlate(CarryToPlateRow row) : m_row(row) {}

    void start(const ToolUse& use, engine::Touch& touch) override;
    void drag(const ToolUse& use, engine::Touch& touch) override;
    void cleanUp(const ToolUse& use) override;

private:
    void pick(const ToolUse& use, int piece);
    void drop(const ToolUse& use);

    CarryToPlateRow m_row;
};

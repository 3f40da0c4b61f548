#pragma once
// The mouth spray, the last tool of the patients with bad breath: held over
// the mouth it fills the bar by 3.33 % every 0.3 s; once the bar has reached
// 99 % the breath is fresh, the spray goes home by itself and the discharge
// follows. No release runs after that, and no tool can be taken.
#include "engine/math/geometry.h"
#include "game/treatment/tools/hold_in_area.h"

namespace engine {
class ParticleSystem;
}

struct MouthSprayRow {
    engine::ParticleSystem* mist = nullptr;   // mirrored, at the nozzle
    engine::ParticleSystem* smell = nullptr;  // the bad breath
    /// Where the mist sits from the spray: x in design units (times DesignScaleX), y plain.
    engine::Vec2 mistAtPickUp{-45, 100};
    engine::Vec2 mistWhileSpraying{-50, 102};
    /// The icon's opacity once the breath is fresh; negative leaves it as it is.
    int finishedIconOpacity = 250;
};

/// The mouth: the one target, a fixed box of 130 x 70 design units from DesignPoint(325, 465).
engine::Rect mouthSprayBox();

/// Holding in the mouth (HoldInArea) with the spray's numbers, and its own end.
class MouthSpray : public HoldInArea {
public:
    explicit MouthSpray(MouthSprayRow row);

private:
    void breathIsFresh(const ToolUse& use) const;

    MouthSprayRow m_spray;
};

#pragma once
// Tools more than one patient uses, with their fixed numbers: the tooth brush,
// the grinder and the drill are rows of the kit's scrub behaviour (the drill's
// row also works layered stains), the mouth spray a row of holding in an area.
// A patient fills in its nodes, its progress per hit and how the job ends.
#include <vector>

#include "game/treatment/tools/hold_in_area.h"
#include "game/treatment/tools/scrub_spots.h"

class TreatmentScene;

/// The tooth brush: 7 of opacity per hit on 30 x 30 boxes (23 hits from 255), spots
/// already clean skipped, the brushing sound at most every 2.43 s, bubbles at the tip.
ScrubSpotsRow toothBrush(const std::vector<engine::Sprite*>* spots, engine::ParticleSystem* bubbles,
                         float progressPerHit);

/// The grinder's row: 7 of opacity per hit on 25 x 25 boxes, spots already smooth
/// skipped; its powder bursts at the tip at most every 0.3 s, timed by a delay on `timer`.
ScrubSpotsRow grinderRow(const std::vector<engine::Sprite*>* spots, engine::ParticleSystem* powder, engine::Node* timer,
                         float progressPerHit, TreatmentScene& scene);

/// The grinder: its row, and at the pick-up the grinding sound looping (its id kept
/// in `soundId`) and the patient watching it in fear.
class Grinder : public ScrubSpots {
public:
    Grinder(ScrubSpotsRow row, engine::ParticleSystem* powder, unsigned* soundId)
        : ScrubSpots(std::move(row)), m_powder(powder), m_soundId(soundId) {}

    void start(const ToolUse& use, engine::Touch& touch) override;
    void cleanUp(const ToolUse& use) override;

private:
    engine::ParticleSystem* m_powder;
    unsigned* m_soundId;
};

/// The drill: the first spot hit decides each event (a spot already done stops it),
/// 2 of opacity per hit on 10 x 10 boxes (78 hits from 255); its dust flies from
/// beside the bit at most every 0.46 s; it spins and whines while it is held.
ScrubSpotsRow drillRow(const std::vector<engine::Sprite*>* spots, engine::ParticleSystem* dust, float progressPerHit);

/// The mouth spray, the last tool of the patients with bad breath: over the mouth
/// (130 x 70 from DesignPoint(325, 465)) the bar grows 3.33 % every 0.3 s and the
/// breath fades; a step that finds the bar at 99 % ends the treatment: the spray
/// goes home by itself and the discharge follows, with no release and no tool to
/// take after it. The icon then takes `finishedIconOpacity` (negative: unchanged).
HoldInAreaRow mouthSpray(TreatmentScene& scene, int tool, engine::ParticleSystem* mist, engine::ParticleSystem* smell,
                         int finishedIconOpacity);

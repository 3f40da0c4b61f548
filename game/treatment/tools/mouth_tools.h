#pragma once
// Tools more than one patient uses, as rows of the kit's scrub behaviour with
// their fixed numbers; a patient fills in its nodes, its progress per hit and
// what the end of the job does.
#include <vector>

#include "game/treatment/tools/scrub_spots.h"

class TreatmentScene;

/// The tooth brush: 7 of opacity per hit on 30 x 30 boxes (23 hits from 255), spots
/// already clean skipped, the brushing sound at most every 2.43 s, bubbles at the tip.
ScrubSpotsRow toothBrush(const std::vector<engine::Sprite*>* spots, engine::ParticleSystem* bubbles,
                         float progressPerHit);

/// The grinder: 7 of opacity per hit on 25 x 25 boxes, spots already smooth skipped;
/// its powder bursts at the tip at most every 0.3 s (timed on `timer`), the grinding
/// sound loops while it is held and the patient watches it in fear.
ScrubSpotsRow grinder(TreatmentScene& scene, const std::vector<engine::Sprite*>* spots, engine::ParticleSystem* powder,
                      engine::Node* timer, float progressPerHit);

/// The drill: the first spot hit decides each event (a spot already done stops it),
/// 2 of opacity per hit on 10 x 10 boxes (78 hits from 255); its dust flies from
/// beside the bit at most every 0.46 s; it spins and whines while it is held.
ScrubSpotsRow layerDrill(TreatmentScene& scene, const std::vector<engine::Sprite*>* spots,
                         engine::ParticleSystem* dust, float progressPerHit);

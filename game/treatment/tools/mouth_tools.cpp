/*
 * Builds ready-made ScrubSpotsRow values for tools that several patients share. The functions
 * start nothing: they copy numbers and pointers into a row, so the spot lists, particles and timer
 * nodes must outlive the behaviour made from it. Fields left unset keep the row's defaults, among
 * them the threshold of 100 for both working and clearing a spot.
 */
#include "game/treatment/tools/mouth_tools.h"

#include "game/treatment/treatment_scene.h"

ScrubSpotsRow toothBrush(const std::vector<engine::Sprite*>* spots, engine::ParticleSystem* bubbles,
                         float progressPerHit) {
    ScrubSpotsRow brush;
    brush.spots = spots;
    // 22 hits leave 255 - 154 = 101, still above the threshold; the 23rd leaves 94 and clears the
    // spot.
    brush.step = 7;
    brush.progressPerHit = progressPerHit;
    brush.sound = "brushing_teeth.mp3";
    brush.throttle = 2.43f;
    brush.particle = bubbles;
    return brush;
}

ScrubSpotsRow grinder(TreatmentScene& scene, const std::vector<engine::Sprite*>* spots, engine::ParticleSystem* powder,
                      engine::Node* timer, float progressPerHit) {
    ScrubSpotsRow grinder;
    grinder.spots = spots;
    grinder.step = 7;
    grinder.progressPerHit = progressPerHit;
    grinder.box = {25, 25};
    grinder.particle = powder;
    grinder.particleTimer = timer;
    grinder.particleThrottle = 0.3f;
    grinder.loopSound = "cleaning_teeth.mp3";
    // The scene is captured by reference and must still exist at each pick-up.
    grinder.onStart = [&scene] { scene.startEyeFear(); };
    return grinder;
}

ScrubSpotsRow layerDrill(TreatmentScene& scene, const std::vector<engine::Sprite*>* spots,
                         engine::ParticleSystem* dust, float progressPerHit) {
    ScrubSpotsRow drill;
    drill.spots = spots;
    drill.pick = ScrubSpotsRow::Pick::FirstHitDecides;
    // 77 hits leave 101, and the 78th leaves 99 and clears the spot.
    drill.step = 2;
    drill.progressPerHit = progressPerHit;
    drill.box = {10, 10};
    drill.particle = dust;
    drill.particleAtTool = true;
    drill.particleOffset = {-55, 130};
    drill.particleOffsetRaw = true;
    // The probe doubles as the burst timer, so any other action running on it holds the dust back
    // too.
    drill.particleTimer = scene.touchProbe;
    drill.particleThrottle = 0.46f;
    drill.heldAnimation = {nullptr, 0, 0.15f, {"p4_move_tool_5_1.png", "p4_move_tool_5.png"}};
    drill.loopSound = "tooth decay drill.mp3";
    return drill;
}

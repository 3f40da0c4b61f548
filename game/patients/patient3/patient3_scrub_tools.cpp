// Tools 1 and 2: the brush and the round brush scrub the dirt spots off the
// girl's teeth with the kit's scrub spots, one spot per move; the sound and
// the particle start again only while the probe is idle, and the job is
// complete the moment the sixth spot is clear.
#include <memory>

#include "engine/particles/particle_system.h"
#include "game/patients/patient3/phase3_girlinjury.h"
#include "game/screens/setting_panel.h"
#include "game/treatment/tools/scrub_spots.h"
#include "game/treatment/tools/tool_table.h"

using namespace engine;

void Phase3_girlinjury::declareBrushes(ToolTable& tools) {
    auto scrub = [this](int tool, const std::vector<Sprite*>* spots, ParticleSystem* particle, Vec2 particleAt,
                        float step, float progress, const char* sound, float throttle) {
        ScrubSpotsRow row;
        row.spots = spots;
        row.step = step;
        row.progressPerHit = progress;
        row.sound = sound;
        row.throttle = throttle;
        row.soundStopsPrevious = false;
        // The particle starts again with the sound: on a timer of its own, as long as the sound's.
        row.particle = particle;
        row.particleTimer = particle;
        row.particleThrottle = throttle;
        row.particleAtTool = true;
        row.particleOffset = particleAt;
        if (tool == 2) row.hitAnimation = {"p1_move_tool_2_", 8, 0.2f};
        row.onAllClear = [this, tool](Touch& touch) {
            toolDone[tool] = 1;
            DustComplete(&touch, tool);
            settingPanel->play_vocal();
        };
        return std::make_shared<ScrubSpots>(std::move(row));
    };
    tools.add(1, {{-60, 60}, {-75, 90}},
              scrub(1, &brushDirt, bubblesParticle, {-75, 90}, 7, 0.7575757576f, "brushing_teeth.mp3", 2.43f));
    tools.add(2, {{-60, 60}, {-75, 70}},
              scrub(2, &roundDirt, blackDirtParticle, {-90, 50}, 3, 0.318f, "brush_hair_round.mp3", 0.46f));
}

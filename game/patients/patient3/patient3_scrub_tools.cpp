// Tools 1 and 2: the brush and the round brush scrub the dirt spots off the
// girl's teeth, one spot per move, and finish the job the moment the sixth
// spot is clear.
#include "engine/actions/interval_actions.h"
#include "engine/particles/particle_system.h"
#include "game/app/design_fit.h"
#include "game/app/sound.h"
#include "game/patients/patient3/phase3_girlinjury.h"
#include "game/screens/setting_panel.h"
#include "game/treatment/scene_building.h"

using namespace engine;

namespace {

/// Spots above this opacity are still dirty; one that falls to it is cleared at once.
constexpr uint8_t kDirtThreshold = 100;

struct DirtJob {
    std::vector<Sprite*> Phase3_girlinjury::*spots;
    ParticleSystem* Phase3_girlinjury::*particle;
    Vec2 particleFromTool;  // design units
    int step;               // opacity taken per hit
    float increment;        // progress per hit
    const char* sound;
    float throttle;  // seconds between two starts of the sound and the particle
};
const DirtJob kJobs[3] = {
    {},
    {&Phase3_girlinjury::brushDirt, &Phase3_girlinjury::bubblesParticle, {-75, 90}, 7, 0.7575757576f,
     "brushing_teeth.mp3", 2.43f},
    {&Phase3_girlinjury::roundDirt, &Phase3_girlinjury::blackDirtParticle, {-90, 50}, 3, 0.318f,
     "brush_hair_round.mp3", 0.46f},
};

}  // namespace

void Phase3_girlinjury::dragDirtJob(int tool, Touch& touch) {
    const DirtJob& job = kJobs[tool];
    const auto& spots = this->*(job.spots);
    ParticleSystem* particle = this->*(job.particle);
    particle->setPosition(movingTools[tool]->getPosition() + designOffset(job.particleFromTool));

    for (size_t k = 1; k < spots.size(); ++k) {
        Sprite* spot = spots[k];
        if (spot->getOpacity() < kDirtThreshold || !probeMeets(squareOf(spot, 30))) continue;
        if (tool == 2 && movingTools[2]->getNumberOfRunningActions() == 0)
            movingTools[2]->runAction(Animate::create(frameNames("p1_move_tool_2_", 8), 0.2f));
        hintArrows[k - 1]->setVisible(false);
        spot->setOpacity(static_cast<uint8_t>(spot->getOpacity() - job.step));
        progressTimer->setPercentage(progressTimer->getPercentage() + job.increment);
        // The sound and the particle start again at most once per throttle time.
        if (touchProbe->getNumberOfRunningActions() == 0) {
            touchProbe->runAction(DelayTime::create(job.throttle));
            particle->resetSystem();
            toolLoopSoundId = playSoundEffect(job.sound);
        }
        if (spot->getOpacity() <= kDirtThreshold) {
            spot->setOpacity(0);
            ToolComplete_Par(spot->getPosition());
            bool allClean = true;
            for (size_t j = 1; j < spots.size(); ++j) allClean = allClean && spots[j]->getOpacity() == 0;
            if (allClean) {
                toolDone[tool] = 1;
                DustComplete(&touch, tool);
                settingPanel->play_vocal();
            }
        }
        return;  // one spot per event
    }
}

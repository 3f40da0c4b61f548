// Tools 5, 6 and 7: the replacement teeth, fitted in any order, each into the
// gap its own tooth left.
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "game/app/design_fit.h"
#include "game/app/sound_action.h"
#include "game/patients/patient2/phase_2_boy.h"
#include "game/treatment/scene_building.h"
#include "game/treatment/tools/hit_boxes.h"

using namespace engine;

namespace {
// A fitted tooth's icon: gone from the panel, and not the one to take.
constexpr uint8_t kIconFitted = 250;
}  // namespace

void Phase_2_boy::startNewTooth(int tool) {
    // The gap's blinking outline shows while its tooth is held.
    toothHints[tool - 5]->setScale(DesignScale());
    movingTools[tool]->setTag(tool);
}

void Phase_2_boy::dragNewTooth(int tool) {
    placeFromGrip(tool);
    Sprite* held = movingTools[tool];
    for (size_t k = 0; k < 3; ++k) {
        if (probeMeets(*this, targetBox(toothHints[k], {10, 10})) && held->getTag() == newTeeth[k]->getTag() &&
            held->getNumberOfRunningActions() == 0 && toothHints[k]->getPosition() != kParkingPoint) {
            fitTooth(tool, static_cast<int>(k));
            return;
        }
    }
}

void Phase_2_boy::fitTooth(int tool, int gap) {
    newTeethPlaced += 1;
    // No release follows: the tooth stays in the mouth.
    toolInHand = 0;
    lockInput(1.0f);
    toothHints[gap]->setPosition(kParkingPoint);
    panelTools[tool]->setScale(0);
    panelTools[tool]->setOpacity(kIconFitted);

    Sprite* tooth = newTeeth[gap];
    auto seated = [this, tooth] {
        progressTimer->setPercentage(progressTimer->getPercentage() + 33.33f);
        ToolComplete_Par(tooth->getPosition());
    };
    auto allIn = [this] {
        if (newTeethPlaced != 3) return;
        newTeethPlaced = 100;
        progress_complet_sound();
        panelTools[currentTool]->setOpacity(kIconFinished);
        // Whichever tooth came last, the three complete together as tool 7.
        completeLater(0, 7, true, [this] { currentTool = 7; });
    };
    auto snapIn = [tooth, seated, allIn] {
        tooth->setVisible(true);
        tooth->runAction(Sequence::create(
            Spawn::create(SoundAction::create("teeth_joint.mp3", 0.2f), JumpBy::create(0.2f, {0, 0}, 10, 1)),
            CallFunc::create(seated), DelayTime::create(0.5f), CallFunc::create(allIn)));
    };
    movingTools[tool]->runAction(
        Sequence::create(MoveTo::create(0.3f, tooth->getPosition()), Hide::create(), CallFunc::create(snapIn)));
}

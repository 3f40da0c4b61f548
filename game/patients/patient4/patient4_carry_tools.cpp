// The water jet (4), which washes a stain on its own once it reaches it, and
// the stone plucker (7) and tweezers (8), which carry what they take out of
// the mouth onto the plate, which slides in for each item.
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/particles/particle_system.h"
#include "game/app/design_fit.h"
#include "game/app/sound.h"
#include "game/patients/patient4/phase_4_girl_2.h"
#include "game/screens/setting_panel.h"
#include "game/treatment/scene_building.h"
#include "game/treatment/tools/hint_arrows.h"
#include "game/treatment/tools/hit_boxes.h"

using namespace engine;

namespace {

/// Where the jet stands while it washes each stain.
Vec2 washingPlace(int stain) {
    static const Vec2 places[Phase_4_girl_2::kStains] = {{230, 300}, {133, 525}, {402, 520}};
    return DesignPoint(places[stain].x, places[stain].y) + Vec2(55, -820);
}

/// What the plucker (7) or the tweezers (8) carry, and how.
struct CarryJob {
    std::vector<Sprite*> items;
    int* done;  // one flag per item
    int* held;
    int* heldNumber;  // 1-based
    Sprite* onPlate;
    const char* openImage;
    const char* closedImage;
    const char* takeSound;
    float progress;  // per item on the plate
};

}  // namespace

// --- tool 4, water jet --------------------------------------------------------------

void Phase_4_girl_2::startWaterJet() {
    showArrowsOver(*this, stainLayers[0], [this](const Sprite* stain) {
        for (int g = 0; g < kStains; ++g)
            if (stainLayers[0][static_cast<size_t>(g)] == stain) return stainWashed[static_cast<size_t>(g)] == 0;
        return false;
    });
}

void Phase_4_girl_2::dragWaterJet(Touch& touch) {
    placeFromGrip(4);
    for (int g = 0; g < kStains; ++g) {
        if (stainWashed[static_cast<size_t>(g)] == 0 &&
            probeMeets(*this, targetBox(stainLayers[1][static_cast<size_t>(g)], {10, 10}))) {
            washStain(g, touch);
            return;  // one wash per event
        }
    }
}

void Phase_4_girl_2::washStain(int stain, Touch& touch) {
    // From here the jet works on its own: lifting the finger does nothing until it is back.
    toolInHand = 2;
    stainWashed[static_cast<size_t>(stain)] = 1;
    washingStain = stain + 1;
    settingPanel->ShowSettingPanel();
    lockInput(4.2f);
    for (int i = 0; i < 3; ++i) hintArrows[static_cast<size_t>(i)]->setVisible(false);
    savedTouch = touch;
    addProgressOver(33.3333333333f, 3.38f);

    Sprite* jet = movingTools[4];
    jet->runAction(Sequence::create(
        MoveTo::create(0, washingPlace(stain)), CallFunc::create([this] {
            waterPourParticle->resetSystem();
            playSoundEffect("shine fill.mp3");
        }),
        DelayTime::create(3.38f), CallFunc::create([this, stain] {
            waterPourParticle->stopSystem();
            ToolComplete_Par(stainGroups[static_cast<size_t>(stain)][0]->getPosition());
        }),
        DelayTime::create(0.5f),
        Spawn::create(CallFunc::create([] { playSoundEffect("tool_back_to_place.mp3"); }),
                      MoveTo::create(0.3f, toolHomePosition + Vec2(55, -820))),
        CallFunc::create([this, jet] {
            panelTools[4]->setVisible(true);
            jet->setVisible(false);
            toolInHand = 0;
        }),
        CallFunc::create([this] {
            for (int washed : stainWashed)
                if (washed == 0) return;
            completeNow(&savedTouch, 4);
        })));
}

// --- tools 7 and 8, plucker and tweezers -------------------------------------------------

namespace {

CarryJob carryJob(Phase_4_girl_2& s, int tool) {
    if (tool == 7)
        return {s.pluckerStones, s.stoneDone.data(), &s.stoneHeld, &s.heldStone, s.plateStone,
                "p4_move_tool_7.png", "p4_move_tool_7_1.png", "pick_up_tool.mp3", 25.0f};
    return {s.foodBits, s.foodDone.data(), &s.foodHeld, &s.heldFood, s.plateFood,
            "p1_move_tool_4_1.png", "p1_move_tool_4_2.png", "pick_up_food.mp3", 33.3333333333f};
}

bool allDone(const CarryJob& job) {
    for (size_t k = 0; k < job.items.size(); ++k)
        if (job.done[k] == 0) return false;
    return true;
}

}  // namespace

void Phase_4_girl_2::startCarry(int tool) {
    const CarryJob job = carryJob(*this, tool);
    showArrowsOver(*this, job.items, [&job](const Sprite* item) {
        for (size_t k = 0; k < job.items.size(); ++k)
            if (job.items[k] == item) return job.done[k] == 0;
        return false;
    });
    startEyeFear();
}

void Phase_4_girl_2::dragCarry(int tool, Touch& touch) {
    placeFromGrip(tool);
    const CarryJob job = carryJob(*this, tool);
    Sprite* plateArrow = hintArrows[4];
    // Nothing is taken or dropped while the plate slides in or out.
    if (plate->getNumberOfRunningActions() > 0) return;

    if (*job.held == 0) {
        for (size_t k = 0; k < job.items.size(); ++k) {
            if (job.done[k] != 0 || !probeMeets(*this, job.items[k]->getBoundingBox())) continue;
            hintArrows[k]->setVisible(false);
            *job.heldNumber = static_cast<int>(k) + 1;
            *job.held = 1;
            movingTools[tool]->setTexture(job.closedImage);
            job.items[k]->setVisible(false);
            playSoundEffect(job.takeSound);
            plate->setPosition(plateOutPlace());
            plate->runAction(Sequence::create(MoveTo::create(0.5f, plateInPlace()), CallFunc::create([plateArrow] {
                                                  plateArrow->setPosition(DesignPoint(100, 370));
                                                  plateArrow->setVisible(true);
                                              })));
            return;  // no drop in the event of a take
        }
        return;
    }

    // Holding: the number of the held item is only read once it is known to be one.
    int& itemDone = job.done[*job.heldNumber - 1];
    if (itemDone != 0 || !probeMeets(*this, plateArrow->getBoundingBox())) return;
    plateArrow->setVisible(false);
    itemDone = 1;
    *job.held = 0;
    movingTools[tool]->setTexture(job.openImage);
    if (allDone(job)) completeNow(&touch, tool);

    addProgressOver(job.progress, 0.5f);
    Sprite* onPlate = job.onPlate;
    onPlate->runAction(Sequence::create(
        Show::create(), Spawn::create(JumpBy::create(0.3f, {0, 0}, 100 * DesignScaleY(), 1), RotateBy::create(0.3f, 360))));
    playSoundEffect("stone put.mp3");
    plate->runAction(Sequence::create(DelayTime::create(0.7f), MoveTo::create(0.5f, plateOutPlace()),
                                      CallFunc::create([onPlate] { onPlate->setVisible(false); })));
    ToolComplete_Par(plateArrow->getPosition() + Vec2(0, -20));
}

void Phase_4_girl_2::cleanUpCarry(int tool) {
    const CarryJob job = carryJob(*this, tool);
    movingTools[tool]->setTexture(job.openImage);
    *job.held = 0;
    // While the job is unfinished the plate goes away at once; an item taken but not
    // dropped goes back into the mouth.
    if (allDone(job)) return;
    plate->stopAllActions();
    job.onPlate->setVisible(false);
    plate->runAction(MoveTo::create(0.5f, plateOutPlace()));
    for (size_t k = 0; k < job.items.size(); ++k)
        if (job.done[k] == 0) job.items[k]->setVisible(true);
}

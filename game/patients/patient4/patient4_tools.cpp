// Patient 4's eleven tools in the hand: where each sits under the finger,
// where its working tip is, what it starts at the pick-up and what the
// release puts back. The tools' work is in the files beside this one.
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/particles/particle_system.h"
#include "engine/stage/engine.h"
#include "game/app/design_fit.h"
#include "game/app/sound.h"
#include "game/patients/patient4/phase_4_girl_2.h"
#include "game/screens/setting_panel.h"
#include "game/treatment/scene_building.h"

using namespace engine;

namespace {

/// An offset whose parts are in design units (times DesignScaleX / DesignScaleY) or plain units.
struct Offset {
    float x = 0, y = 0;
    bool scaledX = true, scaledY = true;
    Vec2 value() const { return {scaledX ? x * DesignScaleX() : x, scaledY ? y * DesignScaleY() : y}; }
};
constexpr Offset scaled(float x, float y) { return {x, y, true, true}; }
constexpr Offset plain(float x, float y) { return {x, y, false, false}; }

struct HandGrip {
    Offset pickUp;  // from touchPoint to the tool at the pick-up
    Offset drag;    // ... while dragging
    Offset tip;     // from the tool to its working tip
};

// 1 brush, 2 tissue, 3 round brush, 4 water jet, 5 drill, 6 laser, 7 stone plucker,
// 8 tweezers, 9 cream, 10 grinder, 11 mouth spray.
const HandGrip kGrips[12] = {
    {},
    {scaled(-60, 60), scaled(-60, 60), scaled(-75, 90)},
    {scaled(0, 60), scaled(0, 60), plain(0, 0)},
    // The round brush waits far below the finger until the first move.
    {scaled(55, -820), scaled(-40, 100), plain(-55, 130)},
    {scaled(55, -820), scaled(55, -820), plain(50, 985)},
    {scaled(-50, 100), scaled(-50, 100), plain(-47, 120)},
    {scaled(0, 140), scaled(0, 140), plain(-87, 175)},
    {scaled(-85, 90), scaled(-85, 90), plain(-65, 80)},
    {scaled(-35, 20), scaled(-35, 20), scaled(-120, 35)},
    {scaled(-25, 80), scaled(-25, 80), {-44, 80, false, true}},
    {scaled(0, 120), scaled(0, 120), {-5, 120, false, true}},
    {scaled(0, 100), scaled(0, 100), {-95, 100, true, false}},
};

}  // namespace

// The plucker, the tweezers and the grinder hold her gaze (her eyes dart about instead).
bool Phase_4_girl_2::skipsEyeNudge(int tool) const { return tool == 7 || tool == 8 || tool == 10; }

void Phase_4_girl_2::placeTool(int tool, bool atPickUp) {
    const HandGrip& g = kGrips[tool];
    movingTools[tool]->setPosition(touchPoint + (atPickUp ? g.pickUp : g.drag).value());
}

void Phase_4_girl_2::placeProbe(int tool) {
    touchProbe->setPosition(movingTools[tool]->getPosition() + kGrips[tool].tip.value());
}

bool Phase_4_girl_2::probeMeets(const Rect& box) const { return touchProbe->getBoundingBox().intersectsRect(box); }

template <class NeedsWork>
void Phase_4_girl_2::showArrowsOver(const std::vector<Sprite*>& targets, NeedsWork needsWork) {
    for (size_t k = 0; k < targets.size() && k < hintArrows.size(); ++k) {
        if (!needsWork(k)) continue;
        hintArrows[k]->setPosition(targets[k]->getPosition() + Vec2(0, 30));
        hintArrows[k]->setVisible(true);
    }
}

void Phase_4_girl_2::addProgress(float percent) {
    progressTimer->setPercentage(progressTimer->getPercentage() + percent);
}

void Phase_4_girl_2::addProgressOver(float percent, float seconds) {
    const float p = progressTimer->getPercentage();
    progressTimer->runAction(ProgressFromTo::create(seconds, p, p + percent));
}

void Phase_4_girl_2::completeNow(Touch* touch, int tool) {
    DustComplete(touch, tool);
    settingPanel->play_vocal();
}

void Phase_4_girl_2::startTool(int tool, Touch&) {
    placeTool(tool, true);
    auto atLeast100 = [](const std::vector<Sprite*>& spots) {
        return [&spots](size_t k) { return spots[k]->getOpacity() >= 100; };
    };
    auto stainLayer = [this](int s) {
        std::vector<Sprite*> layer;
        for (const auto& group : stainGroups) layer.push_back(group[static_cast<size_t>(s)]);
        return layer;
    };
    switch (tool) {
        case 1: showArrowsOver(brushDirt, atLeast100(brushDirt)); break;
        case 2:
            // The tissue's icon stays in the panel while it is used.
            panelTools[2]->setVisible(true);
            showArrowsOver({mouthWater}, [](size_t) { return true; });
            break;
        case 3:
        case 5:
        case 6: {
            const auto layer = stainLayer(tool == 3 ? 0 : tool == 5 ? 1 : 2);
            showArrowsOver(layer, atLeast100(layer));
            if (tool == 5) {
                movingTools[5]->runAction(Repeat::create(
                    Animate::create({"p4_move_tool_5_1.png", "p4_move_tool_5.png"}, 0.15f), Repeat::kForever));
                toolLoopSoundId = playSoundEffect("tooth decay drill.mp3", true);
            } else if (tool == 6) {
                toolLoopSoundId = playSoundEffect("laser.mp3", true);
                movingTools[6]->runAction(
                    Repeat::create(Animate::create(frameNames("p1_move_tool_3_", 4), 0.15f), Repeat::kForever));
            }
            break;
        }
        case 4: showArrowsOver(stainLayer(0), [this](size_t g) { return stainWashed[g] == 0; }); break;
        case 7:
            showArrowsOver(pluckerStones, [this](size_t k) { return stoneDone[k] == 0; });
            startEyeFear();
            break;
        case 8:
            showArrowsOver(foodBits, [this](size_t k) { return foodDone[k] == 0; });
            startEyeFear();
            break;
        case 9: showArrowsOver(creamSpots, [this](size_t k) { return creamSpots[k]->getOpacity() == 255; }); break;
        case 10:
            showArrowsOver(grinderDirt, atLeast100(grinderDirt));
            toolLoopSoundId = playSoundEffect("cleaning_teeth.mp3", true);
            startEyeFear();
            break;
        case 11: startSpray(); break;
        default: break;
    }
}

void Phase_4_girl_2::dragTool(int tool, Touch& touch) {
    placeTool(tool, false);
    placeProbe(tool);
    switch (tool) {
        case 2: dragTissue(touch); break;
        case 4: dragWaterJet(touch); break;
        case 7:
        case 8: dragCarry(tool, touch); break;
        case 9: dragCream(touch); break;
        case 11: dragSpray(touch); break;
        default: dragSpots(tool, touch); break;
    }
}

void Phase_4_girl_2::cleanUpTool(int tool) {
    // The throttles' timers, the particles and the grinder's timer on the body stop with any tool.
    touchProbe->stopAllActions();
    grinderParticle->stopSystem();
    charBody->stopAllActions();
    brushBubbles->stopSystem();
    drillDustParticle->stopSystem();
    sprayParticle->stopSystem();
    resetLaserBeam();
    if (tool == 7 || tool == 8) cleanUpCarry(tool);
    // The drill's and the laser's frame animations.
    movingTools[tool]->stopAllActions();
}

void Phase_4_girl_2::resetLaserBeam() {
    laserBeam->stopAllActions();
    laserBeam->setScale(1.0f);
    laserBeam->runAction(
        Repeat::create(Sequence::create(FadeTo::create(0.7f, 150), FadeTo::create(0.7f, 255)), Repeat::kForever));
}

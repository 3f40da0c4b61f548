// Patient 1's nine tools in the hand: where each sits under the finger, where
// its working tip is, and which work each one does. The helpers below are
// shared by the tools' own files.
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/particles/particle_system.h"
#include "engine/stage/engine.h"
#include "game/app/design_fit.h"
#include "game/app/sound.h"
#include "game/app/sound_action.h"
#include "game/patients/patient1/phase_1_boy_1.h"
#include "game/treatment/scene_building.h"

using namespace engine;

namespace {

struct ToolGrip {
    Vec2 grip;            // from touchPoint to the tool, design units
    Vec2 tip;             // from the tool to its working tip
    bool tipRaw = false;  // the tip offset is in plain units
};

// 1 brush, 2 round brush, 3 laser, 4 tweezers, 5 x-ray scanner, 6 injection,
// 7 cutter, 8 cotton ball, 9 cream.
const ToolGrip kGrips[10] = {
    {},
    {{-60, 60}, {-75, 90}},
    {{-60, 60}, {-75, 70}},
    {{0, 140}, {-87, 175}, true},
    {{-35, 20}, {-120, 35}},
    {{0, 60}, {0, 10}, true},
    {{0, 10}, {0, -120}},
    {{0, 100}, {-5, 120}},
    {{0, 70}, {-5, 0}},
    {{-70, 40}, {-125, -50}},
};

}  // namespace

bool phase_1_boy_1::extraPickUpGuard(int tool) const {
    // The cotton is taken ball by ball from its holder, not from the icon; and no
    // tool while a plucked piece is still landing on the plate.
    return tool != 8 && plateDirt->getNumberOfRunningActions() == 0;
}

// The x-ray scanner searches without the bar.
bool phase_1_boy_1::usesProgressBar(int tool) const { return tool != 5; }

// The tweezers and the needle hold the boy's gaze.
bool phase_1_boy_1::skipsEyeNudge(int tool) const { return tool == 4 || tool == 6; }

void phase_1_boy_1::placeTool(int tool) {
    movingTools[tool]->setPosition(touchPoint + designOffset(kGrips[tool].grip));
}

void phase_1_boy_1::placeProbe(int tool) {
    const ToolGrip& g = kGrips[tool];
    touchProbe->setPosition(movingTools[tool]->getPosition() + (g.tipRaw ? g.tip : designOffset(g.tip)));
}

void phase_1_boy_1::startTool(int tool, Touch& touch) {
    placeTool(tool);
    auto needsScrub = [](const Sprite* spot) { return spot->getOpacity() >= 100; };
    switch (tool) {
        case 1: showArrowsOver(brushDirt, needsScrub); break;
        case 2: showArrowsOver(roundBrushDirt, needsScrub); break;
        case 3: startLaser(); break;
        case 4: showArrowsOver(pluckerDirt, [](const Sprite* piece) { return piece->isVisible(); }); break;
        case 5: startScanner(touch); break;
        case 6: startInjection(); break;
        case 7: startCutter(); break;
        case 9: startCream(); break;
        default: break;
    }
}

void phase_1_boy_1::dragTool(int tool, Touch& touch) {
    switch (tool) {
        case 1:
        case 2: dragScrub(tool, touch); break;
        case 3: dragLaser(touch); break;
        case 4: dragTweezers(touch); break;
        case 5: dragScanner(touch); break;
        case 6: dragInjection(touch); break;
        case 7: dragCutter(touch); break;
        case 8: dragCotton(touch); break;
        case 9: dragCream(touch); break;
        default: break;
    }
}

void phase_1_boy_1::cleanUpTool(int tool) {
    switch (tool) {
        case 1: brushBubbles->stopSystem(); break;
        case 2:
        case 3:
            // The animated tools go home showing their first frame.
            if (tool == 2) roundBrushDirtParticle->stopSystem();
            movingTools[tool]->stopAllActions();
            movingTools[tool]->setTexture(movingToolImage(tool));
            break;
        case 4: cleanUpTweezers(); break;
        case 5:
            if (xrayWindow) xrayWindow->removeFromParent();
            xrayWindow = nullptr;
            break;
        case 7: popupCutterGuide->setVisible(false); break;
        default: break;
    }
    // Whatever the tool, the laser's beam goes back to its slow glow.
    resetLaserBeam();
}

// --- helpers ------------------------------------------------------------------

Rect phase_1_boy_1::targetBox(const Node* target, float width, float height) {
    const Rect box = target->getBoundingBox();
    return {box.getMidX(), box.getMidY(), width * DesignScaleX(), height * DesignScaleY()};
}

Rect phase_1_boy_1::probeBox(float width, float height) const { return targetBox(touchProbe, width, height); }

bool phase_1_boy_1::probeMeets(const Rect& box) const { return touchProbe->getBoundingBox().intersectsRect(box); }

void phase_1_boy_1::throttledSound(const char* file, float seconds) {
    if (touchProbe->getNumberOfRunningActions() > 0) return;
    touchProbe->runAction(DelayTime::create(seconds));
    audio().stopEffect(toolLoopSoundId);
    toolLoopSoundId = playSoundEffect(file);
}

void phase_1_boy_1::showArrowsOver(const std::vector<Sprite*>& spots, bool (*needsWork)(const Sprite*)) {
    for (size_t j = 0; j < spots.size() && j < hintArrows.size(); ++j) {
        if (!needsWork(spots[j])) continue;
        hintArrows[j]->setPosition(spots[j]->getPosition() + Vec2(0, 30));
        hintArrows[j]->setVisible(true);
    }
}

void phase_1_boy_1::slidePlateIn() {
    plate->stopAllActions();
    plate->runAction(Sequence::create(
        Spawn::create(SoundAction::create("Tool Entry & Exit 1.mp3", 0.5f), MoveTo::create(0.4f, DesignPoint(43, 367))),
        CallFunc::create([this] {
            hintArrows[3]->setPosition(DesignPoint(43, 367) + Vec2(0, 50 * DesignScaleY()));
            hintArrows[3]->setVisible(true);
        })));
}

void phase_1_boy_1::slidePlateOut(float duration, std::function<void()> then) {
    const Vec2 away{43 * DesignScaleX() - 500, 367 * DesignScaleY()};
    plate->runAction(Sequence::create(
        Spawn::create(SoundAction::create("Tool Entry & Exit 1.mp3", 0.5f), MoveTo::create(duration, away)),
        CallFunc::create([then] {
            if (then) then();
        }),
        DelayTime::create(0.3f)));
}

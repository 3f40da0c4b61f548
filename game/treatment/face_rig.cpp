// The patient's face: expressions and blinking.
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/util/random.h"
#include "game/treatment/scene_building.h"
#include "game/treatment/treatment_scene.h"

using namespace engine;

// Changes images and leaves visibility alone, so an expression can change while the blink cycle is
// running.
void TreatmentScene::SadExpression() {
    charEyebrows->setTexture(m_profile.expression.eyebrowsSad);
    charOpenEyes->setTexture(m_profile.expression.eyesSad);
}

void TreatmentScene::NormalExpression() {
    charEyebrows->setTexture(m_profile.expression.eyebrowsNormal);
    charOpenEyes->setTexture(m_profile.expression.eyesNormal);
}

// Both sprites are set to eyes open and their old cycles stopped before either new one starts, so
// calling this again restarts the blink instead of stacking a second one.
void TreatmentScene::Char_EyeBlink() {
    charClosedEyes->setVisible(false);
    charOpenEyes->setVisible(true);
    charClosedEyes->stopAllActions();
    charOpenEyes->stopAllActions();
    // Both cycles last 5.3 s, so the two sprites stay in step: shut for 0.3 s every 5.3 s.
    auto cycle = [](bool closedSprite) {
        std::unique_ptr<FiniteTimeAction> first, second;
        // The two sprites get opposite orders, so one appears at the moment the other hides.
        if (closedSprite) {
            first = Show::create();
            second = Hide::create();
        } else {
            first = Hide::create();
            second = Show::create();
        }
        std::vector<std::unique_ptr<FiniteTimeAction>> steps;
        steps.push_back(DelayTime::create(1.0f));
        steps.push_back(std::move(first));
        steps.push_back(DelayTime::create(0.3f));
        steps.push_back(std::move(second));
        // Together with the 1.0 s at the start of the next round, the eyes stay open for 5.0 s
        // between blinks; the first blink comes after 1.0 s.
        steps.push_back(DelayTime::create(4.0f));
        return Repeat::create(Sequence::create(std::move(steps)), Repeat::kForever);
    };
    charClosedEyes->runAction(cycle(true));
    charOpenEyes->runAction(cycle(false));
}

// Leaves the eyes shut, whatever point the blink had reached.
void TreatmentScene::Char_StopEyeBlink() {
    charOpenEyes->stopAllActions();
    charClosedEyes->stopAllActions();
    charClosedEyes->setVisible(true);
    charOpenEyes->setVisible(false);
}

void TreatmentScene::startEyeFear() {
    // Both waits are drawn once, when the animation is built.
    const float firstWait = 0.5f + 0.5f * randomFraction();
    // The lowest random bit picks the pause: an even number gives 2 s, an odd one 3 s.
    const float pause = 2.0f + static_cast<float>(random::random32() & 1u);
    // The two moves cancel out, so the eyeballs do not drift however long this repeats. Three
    // darts take 1.2 s.
    auto dart = Repeat::create(
        Sequence::create(MoveBy::create(0.1f, {-5, 0}), DelayTime::create(0.2f), MoveBy::create(0.1f, {5, 0})), 3);
    // The downward move is relative and outside the endless repeat, so it happens once per call.
    charEyeballs->runAction(Sequence::create(
        MoveBy::create(0.25f, {0, -50}), DelayTime::create(firstWait),
        Repeat::create(Sequence::create(std::move(dart), DelayTime::create(pause)), Repeat::kForever)));
}

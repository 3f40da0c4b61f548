// Tools 3 to 7: once the tool meets its target it runs a sequence of its own
// (toolInHand 2: neither drag nor lift acts on it) and comes home by itself.
// The broken-tooth tool opens the puzzle, the suction empties the mouth into
// the bucket, the detector opens the germs popup, the injection treats a
// pimple and the braces open the braces popup.
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/particles/particle_system.h"
#include "engine/stage/engine.h"
#include "game/app/design_fit.h"
#include "game/app/sound.h"
#include "game/app/sound_action.h"
#include "game/patients/patient3/phase3_girlinjury.h"
#include "game/screens/setting_panel.h"
#include "game/treatment/scene_building.h"
#include "game/treatment/tools/injection_jab.h"

using namespace engine;

namespace {
/// Three quick swells of a tool or a beam.
std::unique_ptr<FiniteTimeAction> swell3(float step, float sx, float sy, float rest) {
    return Repeat::create(Sequence::create(ScaleTo::create(step, sx, sy), ScaleTo::create(step, rest)), 3);
}
}  // namespace

// --- tool 3, the broken tooth ----------------------------------------------------------

void Phase3_girlinjury::hitBrokenTooth() {
    beginAutomaticSequence(true, 1.0f);
    hintArrows[0]->setVisible(false);
    const float ds = DesignScale();
    movingTools[3]->runAction(Sequence::create(
        MoveTo::create(0, placeAt({405, 460}, {-103, 120})), swell3(0.15f, 1.1f * ds, 1.1f * ds, ds),
        CallFunc::create([this] { create_Teeth_Puzzle(); }), flightHome(3, [this] { toolInHand = 0; })));
}

// --- tool 4, suction -------------------------------------------------------------------

void Phase3_girlinjury::startSuction() {
    beginAutomaticSequence(false, 0);
    hintArrows[0]->setVisible(false);
    movingTools[4]->runAction(Sequence::create(MoveTo::create(0.3f, placeAt({260, 315}, {65, -820})),
                                               CallFunc::create([this] {
                                                   toolPanelLayer->setVisible(false);
                                                   movingTools[4]->setVisible(false);
                                               }),
                                               flightHome(4, {})));

    auto suck = [this] {
        progressTimer->runAction(ProgressFromTo::create(1.78f, 0, 100));
        bucketBack->setVisible(true);
        bucketWater->setScale(0.71f);
        playSoundEffect("water suction.mp3");
        waterPourParticle->resetSystem();
        mouthWater->runAction(EaseIn(ScaleTo::create(1.78f, 0.0f), 0.3f));
        bucketWater->runAction(EaseOut(ScaleTo::create(1.78f, DesignScale()), 0.3f));
    };
    auto emptied = [this] {
        playSoundEffect("progress_bar.mp3");
        waterPourParticle->stopSystem();
        ToolComplete_Par(charMouth->getPosition());
        settingPanel->play_vocal();
    };
    const Vec2 front = bucketFront->getPosition();
    bucketFront->runAction(Sequence::create(
        DelayTime::create(0.31f), CallFunc::create([this] { suctionHoseEnd->setVisible(true); }),
        MoveTo::create(0.3f, front + Vec2(-500, 0)), CallFunc::create(suck), DelayTime::create(1.8f),
        CallFunc::create(emptied), DelayTime::create(1.7f), CallFunc::create([this] { finishSuction(); })));
}

void Phase3_girlinjury::finishSuction() {
    NormalExpression();
    suctionHoseEnd->setVisible(false);
    bucketLayer->runAction(MoveTo::create(0.3f, bucketLayer->getPosition() + Vec2(1024, 0)));
    toolPanelLayer->runAction(Sequence::create(DelayTime::create(0.3f), Show::create(), CallFunc::create([this] {
                                                   lockInput(2.4f);
                                                   progress_exit(0.5f, 4);
                                                   handOverPanel(4);
                                                   toolInHand = 0;
                                               })));
}

// --- tool 5, the germ detector -----------------------------------------------------------

void Phase3_girlinjury::hitGermSpot() {
    beginAutomaticSequence(true, 1.0f);
    hintArrows[0]->setVisible(false);
    audio().stopEffect(toolLoopSoundId);
    playSoundEffect("bacteria_detector_revel.mp3");
    movingTools[5]->runAction(Sequence::create(
        MoveTo::create(0, placeAt({550, 275}, {0, 120})),
        CallFunc::create([this] { laserBeam->runAction(swell3(0.2f, 1.3f, 1.0f, 1.0f)); }), DelayTime::create(0.7f),
        CallFunc::create([this] { create_Germs_popup(); }), flightHome(5, [this] { toolInHand = 0; })));
}

// --- tool 6, the injection -------------------------------------------------------------

namespace {
// Where the needle goes in for pimple k (the tool's own place, above the point).
const Vec2 kInjectionPoints[4] = {{}, {268, 327}, {390, 350}, {512, 315}};
}  // namespace

void Phase3_girlinjury::injectPimple(int k) {
    // Her eyes stay open and frightened while the needle works.
    unschedule("Char_EyeBlink");
    charClosedEyes->setOpacity(0);
    charOpenEyes->stopAllActions();
    charClosedEyes->stopAllActions();
    charOpenEyes->setTexture("p3_char_eyelash_sad.png");
    charClosedEyes->setVisible(false);
    charOpenEyes->setVisible(true);

    beginAutomaticSequence(true, 2.0f);
    playSoundEffect("injection_put.mp3");
    pimpleTreated[k] = 1;
    injectionsDone += 1;
    for (int j = 1; j <= 3; ++j) roundHints[j]->setVisible(false);
    for (Sprite* tear : {charTearLeft, charTearRight}) {
        tear->runAction(Repeat::create(Sequence::create(FadeTo::create(0.3f, 255), DelayTime::create(0.6f),
                                                        FadeTo::create(0.3f, 0), DelayTime::create(0.3f)),
                                       Repeat::kForever));
    }
    const float now = progressTimer->getPercentage();
    progressTimer->runAction(ProgressFromTo::create(2.0f, now, now + 33.3333333333f));

    // The needle goes in above the pimple without a hop; the plunger's frames run back.
    InjectionJab jab{placeAt(kInjectionPoints[k], {0, 90}), 0};
    jab.frameDelay = 0.3f;
    jab.sound = "Injection.mp3";
    jab.backwards = true;
    runInjectionJab(movingTools[6], jab, [this, k] { healPimple(k); }, [this] {
        movingTools[6]->runAction(Sequence::create(
            flightHome(6,
                       [this] {
                           toolInHand = 0;
                           movingTools[6]->setTexture("p1_move_tool_6_5.png");
                       }),
            CallFunc::create([this] {
                if (injectionsDone != 3) return;
                charTearLeft->setScale(0);
                charTearRight->setScale(0);
                NormalExpression();
                // No tool is in hand now: the completion's release only puts the eyes back.
                runAction(CallFunc::create([this] {
                    toolDone[6] = 1;
                    DustComplete(nullptr, 6);
                }));
            })));
    });
}

void Phase3_girlinjury::healPimple(int k) {
    for (Sprite* tear : {charTearLeft, charTearRight}) {
        tear->stopAllActions();
        tear->setOpacity(0);
    }
    charClosedEyes->setOpacity(255);
    scheduleOnce([this](float) { Char_EyeBlink(); }, 1.0f, "Char_EyeBlink");
    ToolComplete_Par(injectionPimples[k]->getPosition());
    settingPanel->play_vocal();
    injectionPimples[k]->runAction(FadeOut::create(1.5f));
}

// --- tool 7, braces --------------------------------------------------------------------

void Phase3_girlinjury::attachBrace(int s) {
    beginAutomaticSequence(true, 1.5f);
    braceSpots[s]->setOpacity(254);  // a brace is on, its style not chosen yet
    hintArrows[0]->setVisible(false);
    hintArrows[1]->setVisible(false);
    playSoundEffect("braces_on.mp3");
    const float ds = DesignScale();
    movingTools[7]->runAction(Sequence::create(
        Spawn::create(MoveTo::create(0.3f, braceSpots[s]->getPosition()), ScaleTo::create(0.3f, 0.7f * ds)),
        ScaleTo::create(0.3f, 0.0f), CallFunc::create([this] { create_Braces_popup(); }), DelayTime::create(0.5f),
        ScaleTo::create(0, ds), flightHome(7, [this] { toolInHand = 0; })));
}

// The patient's face on every built patient: blinking, expressions, eyes following
// the finger (the nudge from the profile, the tools the patient watches from the facts table).
#include "game/app/design_fit.h"
#include "tests/game/treatment_fixture.h"

using engine::Vec2;

TEST_P(EveryPatient, EyesShutForAShortMomentEveryFiveSecondsAndTheCycleRestartsCleanly) {
    openAfterIntro(GetParam());
    auto eyesShut = [this] { return scene->charClosedEyes->isVisible() && !scene->charOpenEyes->isVisible(); };
    scene->Char_EyeBlink();
    EXPECT_FALSE(eyesShut());
    advance(0.9);
    EXPECT_FALSE(eyesShut());
    advance(0.2);  // 1.1 s
    EXPECT_TRUE(eyesShut());
    advance(0.3);  // 1.4 s
    EXPECT_FALSE(eyesShut());
    advance(5.0);  // 6.4 s: the second blink, 5.3 s after the first
    EXPECT_TRUE(eyesShut());

    // Called again during a blink: open at once, and the cycle starts over.
    scene->Char_EyeBlink();
    EXPECT_FALSE(eyesShut());
    advance(0.9);
    EXPECT_FALSE(eyesShut());
    advance(0.2);
    EXPECT_TRUE(eyesShut());

    scene->Char_StopEyeBlink();
    advance(10.0);
    EXPECT_TRUE(eyesShut()) << "stopped blinking keeps the eyes shut";
}

TEST_F(TreatmentTest, TheFaceTurnsSadWhileAToolIsHeldAndNormalWhenItIsPutBack) {
    openAfterIntro();
    EXPECT_EQ(scene->charEyebrows->getImageName(), "p1_char_eyebrow.png");
    touchIcon(1);
    EXPECT_EQ(scene->charEyebrows->getImageName(), "p1_char_eyebrow_sad.png");
    EXPECT_EQ(scene->charOpenEyes->getImageName(), "p1_char_sad_eyeclose.png");
    up(centreOf(scene->panelTools[1]));
    EXPECT_EQ(scene->charEyebrows->getImageName(), "p1_char_eyebrow.png");
    EXPECT_EQ(scene->charOpenEyes->getImageName(), "p1_char_eyelash.png");
}

TEST_P(EveryPatient, TheEyesDriftWithTheFingerAndSnapBackWhenItLifts) {
    openAfterIntro(GetParam());
    const Vec2 rest = TreatmentScene::eyeballRestPosition();
    const float nudge = scene->profile().eyeNudgeMoved;
    // With no tool yet (0) and with each tool current, except those the patient watches.
    for (int tool = 0; tool <= scene->profile().toolCount; ++tool) {
        SCOPED_TRACE(tool);
        scene->currentTool = tool;
        down({100, 500});
        moveTo({140, 480});
        moveTo({180, 460});
        const Vec2 drift = facts().gazeTools.count(tool) ? Vec2() : Vec2(80, -40) * nudge;
        EXPECT_NEAR(scene->charEyeballs->getPositionX(), rest.x + drift.x, 1e-3);
        EXPECT_NEAR(scene->charEyeballs->getPositionY(), rest.y + drift.y, 1e-3);
        up({180, 460});
        EXPECT_EQ(scene->charEyeballs->getPosition(), rest);
    }
}

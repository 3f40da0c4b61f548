// Patient 4's cream and mouth spray, and the end of her treatment.
#include <algorithm>

#include "engine/particles/particle_system.h"
#include "game/app/design_fit.h"
#include "game/app/game_state.h"
#include "game/treatment/scene_building.h"
#include "tests/game/patient4_fixture.h"

using engine::Vec2;

// Fillings at least 0.7 s apart, each with its own burst; the completion 0.8 s after
// the third, once, even when the m_hand is lifted in between.
TEST_F(Patient4Test, CreamFillsSpotsApartAndCompletesOnceAfterTheThird) {
    openGirl();
    take(9);
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(girl->hintArrows[k]->isVisible());
    tipAt(intoBoxOf(girl->creamSpots[0]));
    EXPECT_EQ(girl->creamSpots[0]->getOpacity(), 254);
    EXPECT_EQ(girl->lastCreamSpot, 1);
    advance(0.68);
    tipAt(intoBoxOf(girl->creamSpots[1]));
    EXPECT_EQ(girl->creamSpots[1]->getOpacity(), 255) << "too soon after the first";
    frames(2);
    tipAt(intoBoxOf(girl->creamSpots[1]));
    EXPECT_EQ(girl->creamSpots[1]->getOpacity(), 254);
    // The first spot's pulse ends after the second filling: its burst is still its own.
    advance(0.12);
    EXPECT_EQ(girl->toolCompleteParticle->getPosition(), girl->creamSpots[0]->getPosition());
    EXPECT_FLOAT_EQ(girl->creamSpots[0]->getScaleX(), DesignScale());

    advance(0.6);
    tipAt(intoBoxOf(girl->creamSpots[2]));
    EXPECT_EQ(girl->creamSpots[2]->getOpacity(), 254);
    const int barSounds = timesPlayed("progress_bar.mp3");
    for (int i = 0; i < 10; ++i) tipAt(intoBoxOf(girl->creamSpots[2]));
    liftHand();  // its release adds a lock of its own but ends nothing
    advance(0.75);
    EXPECT_EQ(girl->panelTools[9]->getOpacity(), 255);
    advance(0.1);
    EXPECT_EQ(girl->panelTools[9]->getOpacity(), 150);
    EXPECT_EQ(girl->panelTools[10]->getOpacity(), 255);
    advance(2.0);
    EXPECT_EQ(timesPlayed("progress_bar.mp3"), barSounds + 1) << "one completion";
    EXPECT_EQ(girl->panelTools[11]->getOpacity(), 150);
}

// 3.33 % per 0.3 s over the mouth, the finish once the bar has reached 99 %, the
// discharge 0.8 s later and the end event 4.2 s after the finish; the spray's icon keeps 255.
TEST_F(Patient4Test, TheSprayFillsTheBarStepByStepAndItsFinishEndsTheTreatment) {
    openGirl();
    take(11);
    EXPECT_TRUE(girl->hintArrows[0]->isVisible());
    const Vec2 mouth = DesignPoint(325, 465) + Vec2(65, 35);
    tipAt({0, 0});  // outside the mouth nothing fills
    advance(0.5);
    EXPECT_EQ(girl->progressTimer->getPercentage(), 0.0f);

    double finish = -1;
    const double from = engine::director().time();
    for (int f = 0; f < 60 * 12 && finish < 0; ++f) {
        tipAt(mouth);
        if (girl->toolInHand == 2) finish = engine::director().time();
        frames(1);
        if (f == 17) {
            EXPECT_NEAR(girl->progressTimer->getPercentage(), 3.333f, 0.01f) << "one step in 0.3 s";
        }
    }
    ASSERT_GT(finish, 0);
    EXPECT_NEAR(finish - from, 30 * 0.3, 0.05) << "30 steps of 0.3 s reach 99.99 %; the next move finishes";
    EXPECT_TRUE(isPlayAreaPopupOpen);
    EXPECT_EQ(girl->panelTools[11]->getOpacity(), 255);
    EXPECT_FALSE(girl->smellParticle->isActive());
    EXPECT_EQ(girl->smellParticle->getNumberOfRunningActions(), 0u);
    liftHand();
    EXPECT_EQ(girl->toolInHand, 2) << "no release after the finish";

    const auto ends = [this] {
        const auto events = analytics->events();
        return std::count(events.begin(), events.end(), "Phase4Girl2ViewEnd");
    };
    advanceTo(finish + 0.75);
    EXPECT_EQ(girl->table->getNumberOfRunningActions(), 0u);
    advanceTo(finish + 0.85);
    EXPECT_GT(girl->table->getNumberOfRunningActions(), 0u) << "the discharge has begun";
    advanceTo(finish + 4.15);
    EXPECT_EQ(ends(), 0);
    advanceTo(finish + 4.25);
    EXPECT_EQ(ends(), 1);
    // No icon can be taken any more.
    touchIcon(11);
    EXPECT_EQ(girl->toolInHand, 2);
    advanceTo(finish + 12);
    EXPECT_EQ(ends(), 1);
    EXPECT_FALSE(isPlayAreaPopupOpen);
}

// This patient's release runs during a lock, and her drag works during one.
TEST_F(Patient4Test, DragAndReleaseRunWhileTheInputIsLocked) {
    openGirl();
    take(1);
    girl->lockInput(5.0f);
    const uint8_t before = girl->brushDirt[0]->getOpacity();
    tipAt(intoBoxOf(girl->brushDirt[0]));
    EXPECT_LT(girl->brushDirt[0]->getOpacity(), before);
    liftHand();
    EXPECT_EQ(girl->toolInHand, 0);
    advance(0.4);
    EXPECT_EQ(girl->movingTools[1]->getPosition(), girl->panelTools[1]->getPosition()) << "home";
    EXPECT_GT(girl->getNumberOfRunningActions(), 0u) << "the banner's poll runs on";
}

// Her eyes follow the m_hand, except while the plucker, the tweezers or the grinder
// is in hand: then they drop and dart about on their own.
TEST_F(Patient4Test, TheEyesFollowTheFingerExceptWhileSheWatchesATool) {
    for (const auto& [tool, follows] : {std::pair{1, true}, std::pair{7, false}, std::pair{8, false}, std::pair{10, false}}) {
        SCOPED_TRACE(tool);
        openGirl();
        take(tool);
        const Vec2 before = girl->charEyeballs->getPosition();
        moveTo(m_hand + Vec2(40, 0));
        EXPECT_EQ(girl->charEyeballs->getPosition() != before, follows);
        if (!follows) {
            EXPECT_LT(girl->charEyeballs->getPositionY(), TreatmentScene::eyeballRestPosition().y) << "they drop";
        }
    }
}

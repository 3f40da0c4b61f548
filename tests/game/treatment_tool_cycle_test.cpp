// The tool cycle on patient 1: the intro lock, the pick-up guards, the drag,
// the release and its lock, the forced release of a finished job.
#include <functional>

#include "engine/actions/interval_actions.h"
#include "engine/audio/recording_audio_player.h"
#include "game/app/design_fit.h"
#include "game/screens/setting_panel.h"
#include "game/treatment/scene_building.h"
#include "tests/game/patient1_tools_fixture.h"

using engine::Vec2;

TEST_F(TreatmentTest, NothingAnswersTouchesDuringTheIntroThenToolOneCanBeTaken) {
    open();
    advanceTo(5.9);
    const Vec2 rest = phase_1_boy_1::eyeballRestPosition();
    touchIcon(1);
    moveTo(centreOf(boy->panelTools[1]) + Vec2(80, 80));
    EXPECT_EQ(boy->toolInHand, 0);
    EXPECT_TRUE(boy->panelTools[1]->isVisible());
    EXPECT_EQ(boy->charEyeballs->getPosition(), rest) << "no eye nudge while the intro runs";
    up(centreOf(boy->panelTools[1]));

    // Right after the lock the first icon answers, though the second is still rising.
    advanceTo(6.05);
    ASSERT_GT(boy->panelTools[2]->getNumberOfRunningActions(), 0u);
    touchIcon(1);
    EXPECT_EQ(boy->toolInHand, 1);
    EXPECT_EQ(boy->currentTool, 1);
    EXPECT_FALSE(boy->panelTools[1]->isVisible());
    EXPECT_TRUE(boy->movingTools[1]->isVisible());
}

TEST_F(TreatmentTest, PickUpIsRefusedForADimIconAToolFlyingHomeOrASecondTool) {
    openAfterIntro();
    // A dim icon: the next tool is not available before tool 1 is done.
    touchIcon(2);
    EXPECT_EQ(boy->toolInHand, 0);
    up(centreOf(boy->panelTools[2]));

    // A second finger on the panel while tool 1 is held takes nothing more.
    touchIcon(1);
    ASSERT_EQ(boy->toolInHand, 1);
    const Vec2 home = boy->toolHomePosition;
    const float height = engine::director().getWinSize().height;
    const Vec2 icon = centreOf(boy->panelTools[1]);
    engine::events().dispatchTouch(engine::director().getRunningScene(), engine::TouchPhase::Began, 1,
                                   {icon.x, height - icon.y}, height);
    EXPECT_EQ(timesPlayed("toolPickUp.mp3"), 1);
    EXPECT_EQ(boy->toolHomePosition, home);

    // While the tool flies home its icon cannot be taken, even with the release lock lifted.
    up(icon + Vec2(0, 200));
    boy->background->stopAllActions();
    advance(0.1);
    ASSERT_GT(boy->movingTools[1]->getNumberOfRunningActions(), 0u);
    touchIcon(1);
    EXPECT_EQ(boy->toolInHand, 0);
    up(icon);
    advance(0.3);
    touchIcon(1);
    EXPECT_EQ(boy->toolInHand, 1) << "once home, the tool can be taken again";
}

TEST_F(TreatmentTest, NoToolWhileAPluckedPieceIsLandingOnThePlate) {
    openAfterIntro();
    boy->plateDirt->runAction(engine::DelayTime::create(1.0f));
    touchIcon(1);
    EXPECT_EQ(boy->toolInHand, 0);
}

// Each tool follows the finger with its grip offset; the probe sits at its working tip.
TEST_F(TreatmentTest, EveryToolFollowsTheFingerWithItsGripAndTip) {
    struct Grip {
        int tool;
        Vec2 grip, tip;
    };
    // Tips of the laser and the x-ray scanner are in plain units (equal on a 768 x 1024 window).
    const Grip grips[] = {
        {1, {-60, 60}, {-75, 90}},  {2, {-60, 60}, {-75, 70}}, {3, {0, 140}, {-87, 175}},
        {4, {-35, 20}, {-120, 35}}, {5, {0, 60}, {0, 10}},     {6, {0, 10}, {0, -120}},
        {7, {0, 100}, {-5, 120}},   {8, {0, 70}, {-5, 0}},     {9, {-70, 40}, {-125, -50}},
    };
    openAfterIntro();
    for (const Grip& g : grips) {
        SCOPED_TRACE(g.tool);
        // Make this tool the available one, in its slot.
        for (int n = 1; n <= 9; ++n) boy->panelTools[n]->setOpacity(n == g.tool ? 255 : 150);
        boy->panelTools[g.tool]->stopAllActions();
        if (boy->panelTools[g.tool]->getPositionY() < 0)
            boy->panelTools[g.tool]->setPositionY(boy->panelTools[g.tool]->getPositionY() + 1024);
        // The cotton is taken ball by ball from its holder.
        if (g.tool == 8)
            down(centreOf(boy->cottonBalls[0]));
        else
            touchIcon(g.tool);
        ASSERT_EQ(boy->currentTool, g.tool);
        advance(0.25);  // the syringe waits for its pick-up pop to end
        const Vec2 finger{300, 500};
        moveTo(finger);
        EXPECT_EQ(boy->movingTools[g.tool]->getPosition(), finger + g.grip);
        EXPECT_EQ(boy->touchProbe->getPosition(), finger + g.grip + g.tip);
        up(finger);
        advance(1.0);
    }
}

TEST_F(TreatmentTest, ReleaseStopsSoundsAndLayerActionsShowsThePanelLocksAndFliesHome) {
    openAfterIntro();
    ASSERT_GT(boy->getNumberOfRunningActions(), 0u) << "the banner check repeats until the first release";
    touchIcon(1);
    EXPECT_FALSE(boy->settingPanel->settingsButton->isVisible());
    moveTo({300, 500});
    audio->clearEvents();
    up({300, 500});

    EXPECT_EQ(boy->toolInHand, 0);
    EXPECT_FALSE(audio->events(engine::AudioEvent::Kind::StopAllEffects).empty());
    EXPECT_EQ(boy->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(boy->settingPanel->settingsButton->isVisible());
    EXPECT_TRUE(boy->isInputLocked());
    EXPECT_EQ(boy->touchProbe->getPosition(), kParkingPoint);

    advance(0.35);
    EXPECT_EQ(timesPlayed("tool_back_to_place.mp3"), 1);
    EXPECT_EQ(boy->movingTools[1]->getPosition(), boy->toolHomePosition);
    EXPECT_FALSE(boy->movingTools[1]->isVisible());
    EXPECT_TRUE(boy->panelTools[1]->isVisible());
    touchIcon(1);
    EXPECT_EQ(boy->toolInHand, 0) << "the release lock lasts 0.6 s";
    up(centreOf(boy->panelTools[1]));
    advance(0.3);
    EXPECT_FALSE(boy->isInputLocked());
    touchIcon(1);
    EXPECT_EQ(boy->toolInHand, 1);
}

TEST_F(TreatmentTest, AForcedReleaseLeavesNothingForTheFingerToDo) {
    openAfterIntro();
    touchIcon(1);
    moveTo({300, 500});
    engine::Touch stillDown;
    boy->finishJob(&stillDown, 1, 0.7f);
    EXPECT_EQ(boy->toolInHand, 0);
    EXPECT_EQ(timesPlayed("progress_bar.mp3"), 1);
    const size_t locks = boy->background->getNumberOfRunningActions();

    up({300, 500});
    frames(1);
    EXPECT_EQ(timesPlayed("tool_back_to_place.mp3"), 1);
    EXPECT_EQ(boy->background->getNumberOfRunningActions(), locks) << "no second release lock";
    EXPECT_EQ(boy->charEyeballs->getPosition(), phase_1_boy_1::eyeballRestPosition());

    advance(0.6);
    EXPECT_EQ(boy->toolDone[1], 0) << "the completion comes 0.7 s after the release";
    advance(0.2);
    EXPECT_EQ(boy->toolDone[1], 1);
    EXPECT_EQ(boy->panelTools[1]->getOpacity(), 150);
    EXPECT_EQ(boy->panelTools[2]->getOpacity(), 255);
}

// A job finished mid-drag completes 0.7 s after the forced release. The release lock
// ends 0.1 s earlier and the tool is home by then; its icon shows that its job is
// finished, so a quick tap on it in that gap takes nothing (a re-take lifted during
// the completion's lock would leave the tool hanging), and the completion comes on its frame.
TEST_F(Patient1ToolsTest, AFinishedToolCannotBeTakenAgainBeforeItsCompletion) {
    struct Case {
        const char* name;
        int tool;
        // One move of the job's work; the frame after it is driven by the test.
        std::function<void()> work;
    };
    const Case cases[] = {
        {"brush: the last spot goes in a move", 1,
         [this] {
             for (engine::Sprite* spot : boy->brushDirt)
                 if (spot->getOpacity() > 0) return tipTo(intoBoxOf(spot));
         }},
        {"cutter: the fourth cut, with a callback of its own on the layer", 7,
         [this] { tipTo(boy->cutPoints[2] + Vec2(1, 1)); }},
        {"injection: finished in the needle's own callback", 6,
         [this] { tipTo(DesignPoint(430, 484)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openAfterIntro();
        take(c.tool);
        for (int frame = 0; frame < 600 && boy->toolInHand == 1; ++frame) {
            c.work();
            if (boy->toolInHand == 1) frames(1);
        }
        ASSERT_EQ(boy->toolInHand, 0) << "the job ended the drag";
        const uint64_t finished = engine::director().frames();
        lift();

        frames(39);  // 0.65 s: the release lock is over, the tool is home
        ASSERT_FALSE(boy->isInputLocked());
        ASSERT_EQ(boy->movingTools[c.tool]->getNumberOfRunningActions(), 0u);
        ASSERT_EQ(boy->panelTools[c.tool]->getOpacity(), TreatmentScene::kIconFinished);
        const int pickUps = timesPlayed("toolPickUp.mp3");
        touchIcon(c.tool);
        EXPECT_EQ(boy->toolInHand, 0);
        up(centreOf(boy->panelTools[c.tool]));
        frames(1);
        EXPECT_EQ(timesPlayed("toolPickUp.mp3"), pickUps) << "the tap took nothing";

        while (boy->toolDone[c.tool] == 0 && engine::director().frames() < finished + 120) frames(1);
        EXPECT_EQ(engine::director().frames() - finished, 42u) << "the completion keeps its 0.7 s";
        EXPECT_EQ(boy->panelTools[c.tool]->getOpacity(), 150);
        EXPECT_EQ(boy->panelTools[c.tool + 1]->getOpacity(), 255);
    }
}

// The tool cycle on every built patient, what differs read from its profile or the
// facts table: the intro lock, the pick-up guards, the drag, the release and its lock,
// the forced release of a finished job.
#include <functional>

#include "engine/actions/interval_actions.h"
#include "engine/audio/recording_audio_player.h"
#include "game/app/design_fit.h"
#include "game/screens/setting_panel.h"
#include "game/treatment/scene_building.h"
#include "tests/game/treatment_fixture.h"

using engine::Vec2;

TEST_P(EveryPatient, NothingAnswersTouchesDuringTheIntroThenToolOneCanBeTaken) {
    open(GetParam());
    const TreatmentProfile& profile = scene->profile();
    advanceTo(5.9);
    const Vec2 rest = TreatmentScene::eyeballRestPosition();
    touchIcon(1);
    moveTo(centreOf(scene->panelTools[1]) + Vec2(80, 80));
    EXPECT_EQ(scene->toolInHand, 0);
    EXPECT_TRUE(scene->panelTools[1]->isVisible());
    // Where the lock guards only the pick-up, the eyes follow the finger through the intro.
    const float nudge = profile.lockGuardsDragAndRelease ? 0.0f : profile.eyeNudgeMoved;
    EXPECT_NEAR(scene->charEyeballs->getPositionX(), rest.x + 80 * nudge, 1e-3);
    EXPECT_NEAR(scene->charEyeballs->getPositionY(), rest.y + 80 * nudge, 1e-3);
    up(centreOf(scene->panelTools[1]));
    EXPECT_EQ(scene->charEyeballs->getPosition(), rest) << "lifting the finger re-centres the eyes, lock or not";

    // Right after the lock the first icon answers, though the second may still be rising.
    advanceTo(6.05);
    ASSERT_EQ(scene->panelTools[2]->getNumberOfRunningActions() > 0, facts().iconTwoLands > 6.05);
    touchIcon(1);
    EXPECT_EQ(scene->toolInHand, 1);
    EXPECT_EQ(scene->currentTool, 1);
    EXPECT_FALSE(scene->panelTools[1]->isVisible());
    EXPECT_TRUE(scene->movingTools[1]->isVisible());
}

TEST_F(TreatmentTest, PickUpIsRefusedForADimIconAToolFlyingHomeOrASecondTool) {
    openAfterIntro();
    // A dim icon: the next tool is not available before tool 1 is done.
    touchIcon(2);
    EXPECT_EQ(scene->toolInHand, 0);
    up(centreOf(scene->panelTools[2]));

    // A second finger on the panel while tool 1 is held takes nothing more.
    touchIcon(1);
    ASSERT_EQ(scene->toolInHand, 1);
    const Vec2 home = scene->toolHomePosition;
    const float height = engine::director().getWinSize().height;
    const Vec2 icon = centreOf(scene->panelTools[1]);
    engine::events().dispatchTouch(engine::director().getRunningScene(), engine::TouchPhase::Began, 1,
                                   {icon.x, height - icon.y}, height);
    EXPECT_EQ(timesPlayed("toolPickUp.mp3"), 1);
    EXPECT_EQ(scene->toolHomePosition, home);

    // While the tool flies home its icon cannot be taken, even with the release lock lifted.
    up(icon + Vec2(0, 200));
    scene->background->stopAllActions();
    advance(0.1);
    ASSERT_GT(scene->movingTools[1]->getNumberOfRunningActions(), 0u);
    touchIcon(1);
    EXPECT_EQ(scene->toolInHand, 0);
    up(icon);
    advance(0.3);
    touchIcon(1);
    EXPECT_EQ(scene->toolInHand, 1) << "once home, the tool can be taken again";
}

TEST_P(EveryPatient, ReleaseStopsSoundsAndLayerActionsShowsThePanelLocksAndFliesHome) {
    openAfterIntro(GetParam());
    const TreatmentProfile& profile = scene->profile();
    ASSERT_GT(scene->getNumberOfRunningActions(), 0u) << "the banner check repeats until the first release";
    touchIcon(1);
    EXPECT_FALSE(scene->settingPanel->settingsButton->isVisible());
    moveTo({300, 500});
    scene->toolLoopSoundId = audio->playEffect("tool_loop.mp3", true, 1.0f, 0.0f, 1.0f);
    ASSERT_EQ(audio->playingCount("toolPickUp.mp3"), 1u);
    audio->clearEvents();
    up({300, 500});

    EXPECT_EQ(scene->toolInHand, 0);
    EXPECT_FALSE(audio->isEffectPlaying(scene->toolLoopSoundId)) << "the tool's own sound stops";
    // Patients 1 and 2 also stop every other sound and the layer's actions (the banner
    // check with them); patients 3 and 4 leave both running.
    const bool stopsAll = profile.releaseStopsLayerAndEffects;
    EXPECT_EQ(audio->events(engine::AudioEvent::Kind::StopAllEffects).empty(), !stopsAll);
    EXPECT_EQ(audio->playingCount("toolPickUp.mp3"), stopsAll ? 0u : 1u);
    EXPECT_EQ(scene->getNumberOfRunningActions() == 0, stopsAll);
    EXPECT_TRUE(scene->settingPanel->settingsButton->isVisible());
    EXPECT_TRUE(scene->isInputLocked());
    EXPECT_EQ(scene->touchProbe->getPosition(), kParkingPoint);

    advance(0.28);
    EXPECT_TRUE(scene->isInputLocked()) << "every release lock outlasts the flight home";
    advance(0.07);  // 0.35 s: the flight of 0.3 s is over
    EXPECT_EQ(timesPlayed("tool_back_to_place.mp3"), 1);
    EXPECT_EQ(scene->movingTools[1]->getPosition(), scene->toolHomePosition);
    EXPECT_FALSE(scene->movingTools[1]->isVisible());
    EXPECT_TRUE(scene->panelTools[1]->isVisible());
    // The release lock: 0.6 s (patients 1, 2), so the lock alone refuses the icon now; 0.31 s (3, 4).
    const double lockLeft = profile.releaseLock - 0.35;
    ASSERT_EQ(scene->isInputLocked(), lockLeft > 0);
    if (lockLeft > 0) {
        touchIcon(1);
        EXPECT_EQ(scene->toolInHand, 0) << "the release lock lasts " << profile.releaseLock << " s";
        up(centreOf(scene->panelTools[1]));
        advance(lockLeft + 0.05);
        EXPECT_FALSE(scene->isInputLocked());
    }
    touchIcon(1);
    EXPECT_EQ(scene->toolInHand, 1);
}

TEST_P(EveryPatient, AForcedReleaseLeavesNothingForTheFingerToDo) {
    openAfterIntro(GetParam());
    touchIcon(1);
    moveTo({300, 500});
    engine::Touch stillDown;
    scene->finishJob(&stillDown, 1, 0.7f);
    EXPECT_EQ(scene->toolInHand, 0);
    EXPECT_EQ(timesPlayed("progress_bar.mp3"), 1);
    const size_t locks = scene->background->getNumberOfRunningActions();

    up({300, 500});
    frames(1);
    EXPECT_EQ(timesPlayed("tool_back_to_place.mp3"), 1);
    EXPECT_EQ(scene->background->getNumberOfRunningActions(), locks) << "no second release lock";
    EXPECT_EQ(scene->charEyeballs->getPosition(), TreatmentScene::eyeballRestPosition());

    advance(0.6);
    EXPECT_EQ(scene->toolDone[1], 0) << "the completion comes 0.7 s after the release";
    advance(0.2);
    EXPECT_EQ(scene->toolDone[1], 1);
    EXPECT_EQ(scene->panelTools[1]->getOpacity(), 150);
    EXPECT_EQ(scene->panelTools[2]->getOpacity(), 255);
}


// A job's completion is waiting (0.7 s) while another tool is lit, as when a patient
// lights several at once: that tool is taken and let go meanwhile. The release stops
// the layer's actions, the pick-up changes currentTool; the completion still comes on
// its frame, and it is the finished tool's row that applies.
TEST_P(EveryPatient, ACompletionKeepsItsToolThroughAnotherToolsPickUpAndRelease) {
    openAfterIntro(GetParam());
    touchIcon(1);
    moveTo({300, 500});
    engine::Touch stillDown;
    scene->finishJob(&stillDown, 1, 0.7f);
    up({300, 500});
    scene->panelTools[2]->setPosition(scene->panelTools[1]->getPosition());
    scene->panelTools[2]->stopAllActions();
    scene->panelTools[2]->setOpacity(TreatmentScene::kIconAvailable);
    frames(37);  // the release lock is over
    touchIcon(2);
    ASSERT_EQ(scene->currentTool, 2);
    up(centreOf(scene->panelTools[2]));
    ASSERT_EQ(scene->toolInHand, 0);
    frames(4);
    EXPECT_EQ(scene->toolDone[1], 0);
    frames(1);
    EXPECT_EQ(scene->toolDone[1], 1) << "0.7 s after the finish, whatever came between";
    EXPECT_EQ(scene->panelTools[1]->getOpacity(), TreatmentScene::kIconWaiting);
    EXPECT_EQ(scene->panelTools[2]->getOpacity(), TreatmentScene::kIconAvailable) << "tool 1's row lights tool 2";
    EXPECT_EQ(scene->panelTools[3]->getOpacity(), TreatmentScene::kIconWaiting) << "not tool 2's row";
    advance(1.5);
    // The bar takes the icon as it leaves, or (patient 3) tool 1's row sets it a little later.
    const std::string* iconAfterOne = scene->profile().progressIconAfter(1);
    const CompletionRow* rowOfOne = scene->profile().completionRow(1);
    const std::string expected = iconAfterOne ? *iconAfterOne : rowOfOne ? rowOfOne->delayedIcon : "";
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(scene->progressIcon->getImageName(), expected) << "the badge follows tool 1";
}

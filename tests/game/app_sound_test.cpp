// The sound conventions and the sound cue action.
#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/nodes/scene.h"
#include "game/app/sound.h"
#include "game/app/sound_action.h"
#include "tests/game/app_fixture.h"

namespace {

// Gives each test a node in a running scene, so that actions on it advance with the main loop. The
// scene owns the node; the pointer here only refers to it. One loop pass is a sixtieth of a
// second, which turns the durations below into frame counts.
class SoundCueTest : public AppShellTest {
protected:
    void SetUp() override {
        // The base set-up comes first because it resets the engine; a scene started earlier would
        // be lost.
        AppShellTest::SetUp();
        auto scene = engine::Scene::create();
        node = scene->addChild(engine::Node::create());
        engine::director().runWithScene(scene);
        engine::director().mainLoop();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine::director().mainLoop();
    }
    engine::Node* node = nullptr;
};

// Without a second argument an effect does not loop. Each call returns its own id, through which
// the recorded effect can be looked up.
TEST_F(SoundCueTest, EffectsArePlayedPlainly) {
    const unsigned once = playSoundEffect("click.mp3");
    const unsigned looping = playSoundEffect("drill.mp3", true);
    EXPECT_NE(once, looping);
    for (const auto& e : audio->events(engine::AudioEvent::Kind::PlayEffect)) {
        EXPECT_EQ(e.pitch, 1.0f);
        EXPECT_EQ(e.pan, 0.0f);
        EXPECT_EQ(e.gain, 1.0f);
    }
    EXPECT_FALSE(audio->effect(once)->loop);
    EXPECT_TRUE(audio->effect(looping)->loop);
}

TEST_F(SoundCueTest, CuePlaysItsSoundForItsDurationOnly) {
    auto* cue = static_cast<SoundAction*>(node->runAction(SoundAction::create("long_three_seconds.mp3", 0.5f)));
    // The id is already set before a frame has passed, so the cue starts its sound within
    // runAction.
    const unsigned id = cue->getID();
    ASSERT_NE(id, 0u);
    EXPECT_EQ(audio->effect(id)->file, "long_three_seconds.mp3");
    EXPECT_FALSE(audio->effect(id)->loop);

    // Half a second is 30 frames: the sound still plays after 29 and is stopped on the 30th. The
    // single StopEffect event shows that the cue itself ends the sound, whatever the length of the
    // file.
    frames(29);
    EXPECT_TRUE(audio->isEffectPlaying(id));
    frames(1);
    EXPECT_FALSE(audio->isEffectPlaying(id));
    EXPECT_EQ(audio->events(engine::AudioEvent::Kind::StopEffect).size(), 1u);
}

TEST_F(SoundCueTest, CueInASequenceStartsWhenReached) {
    node->runAction(engine::Sequence::create(engine::DelayTime::create(0.25f), SoundAction::create("pop.mp3", 0.2f)));
    // The delay of 0.25 s is 15 frames, so the sound is absent after 14 and starts on the 15th.
    // Its own 0.2 s takes 12 more.
    frames(14);
    EXPECT_EQ(audio->timesPlayed("pop.mp3"), 0u);
    frames(1);
    ASSERT_EQ(audio->timesPlayed("pop.mp3"), 1u);
    EXPECT_EQ(audio->playingCount("pop.mp3"), 1u);
    frames(12);
    EXPECT_EQ(audio->playingCount("pop.mp3"), 0u);
}

TEST_F(SoundCueTest, StoppingTheNodesActionsSilencesTheCue) {
    node->runAction(engine::Sequence::create(SoundAction::create("brush.mp3", 1.0f), engine::DelayTime::create(1)));
    frames(10);
    ASSERT_EQ(audio->playingCount("brush.mp3"), 1u);
    // The cue sits inside a sequence, so the stop has to be passed on to the inner action.
    // Otherwise the sound would outlast it, with 50 of its 60 frames still to go.
    node->stopAllActions();
    EXPECT_EQ(audio->playingCount("brush.mp3"), 0u);
}

TEST_F(SoundCueTest, RemovingTheNodeSilencesTheCue) {
    node->runAction(SoundAction::create("brush.mp3", 1.0f));
    frames(10);
    node->removeFromParent();
    EXPECT_EQ(audio->playingCount("brush.mp3"), 0u);
}

TEST_F(SoundCueTest, CloneAndReverseAreTheSameCueNotYetStarted) {
    auto cue = SoundAction::create("tweezers.mp3", 0.7f);
    // Both copies are new actions owned by this array. They carry over file and duration but not
    // the running sound's id, which is 0 until a cue starts.
    const std::unique_ptr<engine::Action> copies[] = {cue->clone(), cue->reverse()};
    for (const auto& copy : copies) {
        const auto* sound = dynamic_cast<const SoundAction*>(copy.get());
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->getFileName(), "tweezers.mp3");
        EXPECT_FLOAT_EQ(sound->getDuration(), 0.7f);
        EXPECT_EQ(sound->getID(), 0u);
    }
    // Creating, cloning and reversing a cue make no sound.
    EXPECT_TRUE(audio->events().empty());

    // A reversed cue in a sequence plays the same file for the same time.
    node->runAction(cue->reverse());
    // 0.7 s is 42 frames, so the cue is still heard after 41.
    frames(41);
    EXPECT_EQ(audio->playingCount("tweezers.mp3"), 1u);
    frames(1);
    EXPECT_EQ(audio->playingCount("tweezers.mp3"), 0u);
}

// Switching sound off sets volumes to 0 but does not skip the play call, so a cue still gets an id
// it can stop later. Switching it on restores effects to 1.0 and music to 0.4. The volume is
// compared as recorded at each effect's start.
TEST_F(SoundCueTest, WithSoundOffCuesStillStartAtVolumeZero) {
    setSoundLevels(false);
    const auto* off = static_cast<SoundAction*>(node->runAction(SoundAction::create("a.mp3", 0.2f)));
    EXPECT_NE(off->getID(), 0u);
    EXPECT_EQ(audio->effect(off->getID())->volumeAtStart, 0.0f);
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 0.0f);

    setSoundLevels(true);
    const auto* on = static_cast<SoundAction*>(node->runAction(SoundAction::create("a.mp3", 0.2f)));
    EXPECT_EQ(audio->effect(on->getID())->volumeAtStart, 1.0f);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.4f);
}

}  // namespace

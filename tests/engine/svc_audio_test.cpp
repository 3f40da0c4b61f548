// The recording audio player: every call recorded, effect ids, which effects
// are playing, music state and volumes.
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/recording_audio_player.h"
#include "engine/nodes/scene.h"
#include "engine/stage/engine.h"

using namespace engine;
using Kind = AudioEvent::Kind;

namespace {

// Calls go in through audio(), the engine's interface, and are checked through m_player, which is
// the same object seen as a recorder. Each test gets a new player, so ids, events and volumes
// start afresh.
class Audio : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes before the player is installed, so that the recorder goes into the fresh
        // engine.
        Engine::reset();
        m_player = std::make_shared<RecordingAudioPlayer>();
        Engine::current().setAudio(m_player);
    }
    void TearDown() override { Engine::reset(); }
    std::shared_ptr<RecordingAudioPlayer> m_player;
};

TEST_F(Audio, RecordsEveryCallWithItsArguments) {
    AudioPlayer& a = audio();
    a.playBackgroundMusic("Surgery_Level_Screen.mp3", true);
    a.setBackgroundMusicVolume(0.0f);
    const unsigned id = a.playEffect("particle 1.mp3", false, 1.0f, 0.0f, 1.0f);
    const unsigned loop = a.playEffect("brush.mp3", true, 1.5f, -0.5f, 0.25f);
    a.stopEffect(id);
    a.pauseAllEffects();
    a.pauseBackgroundMusic();
    a.resumeAllEffects();
    a.resumeBackgroundMusic();
    a.setEffectsVolume(0.0f);
    a.stopAllEffects();

    const auto& e = m_player->events();
    // The loop below indexes the eleven entries of kinds by the number of events, so a different
    // count has to end the test here.
    ASSERT_EQ(e.size(), 11u);
    const Kind kinds[] = {Kind::PlayMusic, Kind::SetMusicVolume, Kind::PlayEffect, Kind::PlayEffect,
                          Kind::StopEffect, Kind::PauseAllEffects, Kind::PauseMusic, Kind::ResumeAllEffects,
                          Kind::ResumeMusic, Kind::SetEffectsVolume, Kind::StopAllEffects};
    for (size_t i = 0; i < e.size(); ++i) EXPECT_EQ(e[i].kind, kinds[i]) << i << ": " << toString(e[i].kind);
    EXPECT_EQ(e[0].file, "Surgery_Level_Screen.mp3");
    EXPECT_TRUE(e[0].loop);
    EXPECT_FLOAT_EQ(e[1].volume, 0.0f);
    EXPECT_EQ(e[2].file, "particle 1.mp3");
    EXPECT_FALSE(e[2].loop);
    EXPECT_EQ(e[2].id, id);
    EXPECT_EQ(e[3].file, "brush.mp3");
    EXPECT_TRUE(e[3].loop);
    EXPECT_FLOAT_EQ(e[3].pitch, 1.5f);
    EXPECT_FLOAT_EQ(e[3].pan, -0.5f);
    EXPECT_FLOAT_EQ(e[3].gain, 0.25f);
    EXPECT_EQ(e[3].id, loop);
    // A stop event carries the id that was handed to stopEffect, which ties it to the play event
    // at index 2.
    EXPECT_EQ(e[4].id, id);
    EXPECT_EQ(m_player->events(Kind::PlayEffect).size(), 2u);
    EXPECT_STREQ(toString(Kind::StopAllEffects), "stop-all-effects");
    m_player->clearEvents();
    EXPECT_TRUE(m_player->events().empty());
}

TEST_F(Audio, EffectIdsAreNeverZeroAndNeverRepeat) {
    std::set<unsigned> ids;
    for (int i = 0; i < 100; ++i) {
        const unsigned id = audio().playEffect("x.mp3", false, 1, 0, 1);
        EXPECT_NE(id, 0u);
        // insert reports false for a value already in the set, so a repeated id fails at the call
        // that returned it.
        EXPECT_TRUE(ids.insert(id).second);
    }
    // The set is sorted, so rbegin is the largest id. Comparing it with the last one handed out
    // also requires that no earlier id was larger.
    EXPECT_EQ(m_player->lastEffectId(), *ids.rbegin());
}

TEST_F(Audio, EffectsPlayUntilStopped) {
    const unsigned once = audio().playEffect("particle 1.mp3", false, 1, 0, 1);
    const unsigned loop = audio().playEffect("tool3_xray_scan.mp3", true, 1, 0, 1);
    const unsigned other = audio().playEffect("particle 1.mp3", false, 1, 0, 1);
    EXPECT_TRUE(m_player->isEffectPlaying(once)) << "a one-shot plays until stopped or finished";
    EXPECT_TRUE(m_player->isEffectPlaying(loop));
    // The count goes by file name: once and other share a file and loop has another, so the answer
    // is 2.
    EXPECT_EQ(m_player->playingCount("particle 1.mp3"), 2u);
    EXPECT_EQ(m_player->playingEffects(), (std::vector<unsigned>{once, loop, other}));

    audio().stopEffect(loop);
    EXPECT_FALSE(m_player->isEffectPlaying(loop));
    EXPECT_TRUE(m_player->isEffectPlaying(once));
    // finishEffect plays the part of a one-shot reaching its end. It works on one id, so the
    // second effect with the same file goes on playing.
    m_player->finishEffect(once);
    EXPECT_FALSE(m_player->isEffectPlaying(once));
    EXPECT_TRUE(m_player->isEffectPlaying(other));

    audio().stopEffect(12345);  // unknown ids are recorded and otherwise ignored
    EXPECT_FALSE(m_player->isEffectPlaying(12345));
    EXPECT_EQ(m_player->effect(12345), nullptr);

    audio().stopAllEffects();
    EXPECT_TRUE(m_player->playingEffects().empty());
    // timesPlayed counts starts, not live effects, so it still says 2 after everything was
    // stopped.
    EXPECT_EQ(m_player->timesPlayed("particle 1.mp3"), 2u);
    // The record of an effect outlives its stop, whereas an id that was never handed out gives
    // null, as checked above.
    ASSERT_NE(m_player->effect(loop), nullptr);
    EXPECT_EQ(m_player->effect(loop)->file, "tool3_xray_scan.mp3");
    EXPECT_TRUE(m_player->effect(loop)->loop);
}

TEST_F(Audio, PauseAllHoldsThePlayingEffects) {
    const unsigned a = audio().playEffect("a.mp3", true, 1, 0, 1);
    const unsigned b = audio().playEffect("b.mp3", true, 1, 0, 1);
    // b is stopped before the pause, so the pause must pass it over and take only a.
    audio().stopEffect(b);
    audio().pauseAllEffects();
    EXPECT_TRUE(m_player->isEffectPaused(a));
    EXPECT_TRUE(m_player->isEffectPlaying(a)) << "paused, not stopped";
    EXPECT_FALSE(m_player->isEffectPaused(b)) << "a stopped effect is not paused";
    audio().resumeAllEffects();
    EXPECT_FALSE(m_player->isEffectPaused(a));
    EXPECT_TRUE(m_player->isEffectPlaying(a));
}

TEST_F(Audio, MusicStateAndVolumes) {
    EXPECT_FALSE(m_player->isMusicPlaying());
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 1.0f);
    audio().playBackgroundMusic("Surgery_Level_Screen.mp3", true);
    EXPECT_TRUE(m_player->isMusicPlaying());
    EXPECT_EQ(m_player->musicFile(), "Surgery_Level_Screen.mp3");
    EXPECT_TRUE(m_player->isMusicLooping());
    audio().pauseBackgroundMusic();
    EXPECT_TRUE(m_player->isMusicPaused());
    // Music differs from effects here: paused music does not count as playing, while a paused
    // effect does.
    EXPECT_FALSE(m_player->isMusicPlaying());
    audio().resumeBackgroundMusic();
    EXPECT_TRUE(m_player->isMusicPlaying());
    audio().setBackgroundMusicVolume(0.4f);
    audio().setEffectsVolume(0.0f);
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.4f);
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 0.0f);
    // With sound off, effects still start (with ids) at volume 0.
    const unsigned muted = audio().playEffect("x.mp3", false, 1, 0, 1);
    EXPECT_NE(muted, 0u);
    // volumeAtStart is the effects volume at the moment of the call. The first effect starts at 0
    // and the one started after the volume goes back to 1 records 1.
    EXPECT_FLOAT_EQ(m_player->effect(muted)->volumeAtStart, 0.0f);
    audio().setEffectsVolume(1.0f);
    EXPECT_FLOAT_EQ(m_player->effect(audio().playEffect("x.mp3", false, 1, 0, 1))->volumeAtStart, 1.0f);
}

TEST_F(Audio, EventsCarryTheFrameTheyCameIn) {
    director().runWithScene(Scene::create());
    // Ten loops put the first call in frame 10 and five more put the stop in frame 15. At 60
    // frames a second the two events lie 5/60, about 0.083, seconds apart.
    for (int i = 0; i < 10; ++i) director().mainLoop();
    const unsigned id = audio().playEffect("x.mp3", false, 1, 0, 1);
    for (int i = 0; i < 5; ++i) director().mainLoop();
    audio().stopEffect(id);
    const auto& e = m_player->events();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].frame, 10u);
    EXPECT_EQ(e[1].frame, 15u);
    EXPECT_NEAR(e[1].time - e[0].time, 5.0 / 60.0, 1e-6);
    EXPECT_EQ(m_player->effect(id)->startFrame, 10u);
}

}  // namespace

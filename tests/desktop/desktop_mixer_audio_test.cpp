// The window's sound on SDL2_mixer (SDL's dummy audio device, so no sound
// card is needed): effect ids, stopping one effect among others, the X.mp3 /
// X.wav fallback, pause and resume, and muting that leaves the game's volumes.
#include <gtest/gtest.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/stage/engine.h"
#include "hosts/desktop/mixer_audio_player.h"

namespace {

/// A short 16-bit mono tone as a WAV file.
void writeTone(const std::filesystem::path& file) {
    const uint32_t rate = 22050, samples = rate / 4;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.06))));
}

class MixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::reset();
        dir = std::filesystem::temp_directory_path() / ("mmc_mixer_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        writeTone(dir / "drill.wav");
        writeTone(dir / "brush.wav");
        engine::assets().addDirectory(dir);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string whyNot;
        player = MixerAudioPlayer::open(whyNot);
        if (!player) GTEST_SKIP() << "no SDL audio, not even the dummy device: " << whyNot;
    }
    void TearDown() override {
        player.reset();
        engine::Engine::reset();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::unique_ptr<MixerAudioPlayer> player;
};

TEST_F(MixerAudioTest, EveryEffectGetsItsOwnIdAndStopsAlone) {
    const unsigned drill = player->playEffect("drill.wav", true, 1, 0, 1);
    const unsigned brush = player->playEffect("brush.wav", true, 1, 0, 1);
    const unsigned missing = player->playEffect("no-such-sound.wav", false, 1, 0, 1);
    EXPECT_NE(drill, 0u);
    EXPECT_NE(brush, drill);
    EXPECT_NE(missing, 0u);
    EXPECT_NE(missing, brush);
    EXPECT_TRUE(player->isPlaying(drill));
    EXPECT_TRUE(player->isPlaying(brush));
    EXPECT_FALSE(player->isPlaying(missing));
    player->stopEffect(drill);
    EXPECT_FALSE(player->isPlaying(drill));
    EXPECT_TRUE(player->isPlaying(brush));
    player->stopEffect(missing);  // harmless
    player->stopEffect(drill);    // twice, too
    EXPECT_TRUE(player->isPlaying(brush));
    player->stopAllEffects();
    EXPECT_FALSE(player->isPlaying(brush));
}

// An id whose effect ended must not stop the effect that took over its channel.
TEST_F(MixerAudioTest, AnOldIdDoesNotStopTheChannelsNextEffect) {
    const unsigned first = player->playEffect("drill.wav", true, 1, 0, 1);
    player->stopEffect(first);
    const unsigned second = player->playEffect("brush.wav", true, 1, 0, 1);
    player->stopEffect(first);
    EXPECT_TRUE(player->isPlaying(second));
}

TEST_F(MixerAudioTest, AnMp3NameFindsTheWavOfTheSameName) {
    const unsigned id = player->playEffect("drill.mp3", true, 1, 0, 1);
    EXPECT_TRUE(player->isPlaying(id));
    player->playBackgroundMusic("brush.mp3", true);
    EXPECT_TRUE(player->isMusicPlaying());
    player->pauseBackgroundMusic();
    EXPECT_FALSE(player->isMusicPlaying());
    player->resumeBackgroundMusic();
    EXPECT_TRUE(player->isMusicPlaying());
}

// The mixer's own paused count is not asserted: it stores the tick count as its
// mark, so a pause in the first millisecond after the device opens reads as none.
TEST_F(MixerAudioTest, PauseAndResumeAllEffects) {
    const unsigned drill = player->playEffect("drill.wav", true, 1, 0, 1);
    EXPECT_FALSE(player->areEffectsPaused());
    player->pauseAllEffects();
    EXPECT_TRUE(player->areEffectsPaused());
    const unsigned brush = player->playEffect("brush.wav", true, 1, 0, 1);
    EXPECT_TRUE(player->isPlaying(drill));  // paused effects still count as playing
    EXPECT_TRUE(player->isPlaying(brush));
    player->resumeAllEffects();
    EXPECT_FALSE(player->areEffectsPaused());
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_TRUE(player->isPlaying(drill));
    EXPECT_TRUE(player->isPlaying(brush));
}

// Muting is the window's: the game's own volumes (its sound setting) stay as they were.
TEST_F(MixerAudioTest, MuteSilencesTheMixerButKeepsTheGamesVolumes) {
    player->setBackgroundMusicVolume(0.4f);
    player->setEffectsVolume(1.0f);
    player->setMuted(true);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    EXPECT_EQ(Mix_Volume(0, -1), 0);
    EXPECT_FLOAT_EQ(player->getBackgroundMusicVolume(), 0.4f);
    EXPECT_FLOAT_EQ(player->getEffectsVolume(), 1.0f);
    player->setEffectsVolume(0.5f);  // the game changes its volume while muted
    EXPECT_EQ(Mix_Volume(0, -1), 0);
    player->setMuted(false);
    EXPECT_EQ(Mix_VolumeMusic(-1), static_cast<int>(std::lround(0.4 * MIX_MAX_VOLUME)));
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 2);
}

}  // namespace

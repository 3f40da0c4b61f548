/*
 * Stands in where no sound is wanted: the play, pause, resume and stop calls do nothing, while
 * volumes can be set and read back and started effects still get distinct ids.
 */
#pragma once
// An audio player that plays nothing but keeps the player's state (ids, volumes).
#include "engine/audio/audio_player.h"

namespace engine {

class SilentAudioPlayer : public AudioPlayer {
public:
    void playBackgroundMusic(const std::string&, bool) override {}
    void pauseBackgroundMusic() override {}
    void resumeBackgroundMusic() override {}
    // The value is stored as given, with no clamping, and the getter returns exactly that.
    void setBackgroundMusicVolume(float v) override { m_musicVolume = v; }
    float getBackgroundMusicVolume() const override { return m_musicVolume; }
    // Counts up before returning, so the first id is 1.
    unsigned playEffect(const std::string&, bool, float, float, float) override { return ++m_lastId; }
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void setEffectsVolume(float v) override { m_effectsVolume = v; }
    float getEffectsVolume() const override { return m_effectsVolume; }

protected:
    unsigned m_lastId = 0;
    float m_musicVolume = 1.0f;
    float m_effectsVolume = 1.0f;
};

}  // namespace engine

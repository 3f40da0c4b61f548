#pragma once
// The game's audio player on SDL2_mixer: the music track on the mixer's music
// channel, effects on mixer channels, each effect id remembering its channel.
// The mute switch of the window silences the mixer without changing the
// volumes the game has set (its own sound setting stays as it is).
#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_player.h"

class MixerAudioPlayer : public engine::AudioPlayer {
public:
    /// Opens the default audio device; null (with the reason) when there is none.
    static std::unique_ptr<MixerAudioPlayer> open(std::string& whyNot);
    ~MixerAudioPlayer() override;
    MixerAudioPlayer(const MixerAudioPlayer&) = delete;
    MixerAudioPlayer& operator=(const MixerAudioPlayer&) = delete;

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return m_musicVolume; }
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return m_effectsVolume; }

    /// Whether the effect with this id is still playing (paused counts).
    bool isPlaying(unsigned id) const;
    bool isMusicPlaying() const;
    /// Whether pauseAllEffects holds: the player's own flag, not the mixer's,
    /// because the mixer stores the tick count as its paused mark and so
    /// misses a pause in the first millisecond after the device opens.
    bool areEffectsPaused() const { return m_effectsPaused; }

    void setMuted(bool muted);
    bool isMuted() const { return m_muted; }

private:
    MixerAudioPlayer() = default;
    Mix_Chunk* chunk(const std::string& file);
    void applyVolumes();
    Mix_Music* m_music = nullptr;
    std::map<std::string, Mix_Chunk*> m_chunks;  // null for files that cannot be read
    std::vector<unsigned> m_channelOwner;        // the effect id last started on each channel
    std::vector<float> m_channelGain;
    unsigned m_lastId = 0;
    float m_musicVolume = 1.0f;
    float m_effectsVolume = 1.0f;
    bool m_muted = false;
    bool m_effectsPaused = false;
};

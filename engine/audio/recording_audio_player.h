#pragma once
// An audio player for tests: plays nothing, records every call as an event
// (with the frame it came in) and keeps the state a listener would hear:
// the music track, the volumes and which effects are playing.
//
// An effect counts as playing from its start until it is stopped (by id or by
// stop-all), whether it loops or not: this player cannot know how long a sound
// file lasts, so a test that wants a one-shot sound to end calls finishEffect().
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/silent_audio_player.h"

namespace engine {

struct AudioEvent {
    enum class Kind {
        PlayMusic, PauseMusic, ResumeMusic, SetMusicVolume,
        PlayEffect, StopEffect, StopAllEffects, PauseAllEffects, ResumeAllEffects, SetEffectsVolume,
    };
    Kind kind = Kind::PlayEffect;
    std::string file;      ///< PlayMusic, PlayEffect
    bool loop = false;     ///< PlayMusic, PlayEffect
    float pitch = 1.0f, pan = 0.0f, gain = 1.0f;  ///< PlayEffect
    float volume = 0.0f;   ///< SetMusicVolume, SetEffectsVolume
    unsigned id = 0;       ///< PlayEffect (the id returned), StopEffect
    uint64_t frame = 0;    ///< engine frame of the call
    double time = 0.0;     ///< engine time of the call, seconds
};

/// Short name of an event kind ("play-effect", "stop-effect", ...), for messages and traces.
const char* toString(AudioEvent::Kind kind);

class RecordingAudioPlayer : public SilentAudioPlayer {
public:
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;

    struct Effect {
        unsigned id = 0;
        std::string file;
        bool loop = false;
        bool playing = false;  ///< started and neither stopped nor finished
        bool paused = false;   ///< held by pause-all
        float volumeAtStart = 1.0f;  ///< the effect volume when it started
        uint64_t startFrame = 0;
    };

    /// Every call so far, in order.
    const std::vector<AudioEvent>& events() const { return m_events; }
    /// The calls of one kind.
    std::vector<AudioEvent> events(AudioEvent::Kind kind) const;
    /// Forgets the recorded calls (not the state).
    void clearEvents() { m_events.clear(); }

    /// True from the effect's start until it is stopped or finished.
    bool isEffectPlaying(unsigned id) const;
    bool isEffectPaused(unsigned id) const;
    /// The effect started with this id, or null.
    const Effect* effect(unsigned id) const;
    /// Ids of the effects playing now, oldest first.
    std::vector<unsigned> playingEffects() const;
    /// How many playing effects use this file.
    size_t playingCount(const std::string& file) const;
    /// How many times this file was started as an effect.
    size_t timesPlayed(const std::string& file) const;
    /// Marks a one-shot effect as having run out (as if its sound had ended).
    void finishEffect(unsigned id);
    unsigned lastEffectId() const { return m_lastId; }

    const std::string& musicFile() const { return m_musicFile; }
    bool isMusicLooping() const { return m_musicLoop; }
    /// Music started and not paused.
    bool isMusicPlaying() const { return !m_musicFile.empty() && !m_musicPaused; }
    bool isMusicPaused() const { return m_musicPaused; }

private:
    AudioEvent& record(AudioEvent::Kind kind);
    std::vector<AudioEvent> m_events;
    std::map<unsigned, Effect> m_effects;
    std::string m_musicFile;
    bool m_musicLoop = false;
    bool m_musicPaused = false;
};

}  // namespace engine

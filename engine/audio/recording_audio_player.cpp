/*
 * Logs each player call as an event stamped with the current engine's frame and time, and updates
 * a model of the music and effects beside it. Effect ids and volumes come from the silent base
 * player. Queries read either the log or the model, so clearing the events changes some answers
 * and not others. Recording needs a current engine, because the stamp is read from its director.
 */
#include "engine/audio/recording_audio_player.h"

#include "engine/stage/engine.h"

namespace engine {

const char* toString(AudioEvent::Kind kind) {
    switch (kind) {
        case AudioEvent::Kind::PlayMusic: return "play-music";
        case AudioEvent::Kind::PauseMusic: return "pause-music";
        case AudioEvent::Kind::ResumeMusic: return "resume-music";
        case AudioEvent::Kind::SetMusicVolume: return "music-volume";
        case AudioEvent::Kind::PlayEffect: return "play-effect";
        case AudioEvent::Kind::StopEffect: return "stop-effect";
        case AudioEvent::Kind::StopAllEffects: return "stop-all-effects";
        case AudioEvent::Kind::PauseAllEffects: return "pause-all-effects";
        case AudioEvent::Kind::ResumeAllEffects: return "resume-all-effects";
        case AudioEvent::Kind::SetEffectsVolume: return "effects-volume";
    }
    // Reached only by a value outside the enum; with no default case, compilers can warn when a
    // new kind lacks a name.
    return "?";
}

// The reference points into the event vector and holds only until the next event is added, so
// callers fill in their details at once.
AudioEvent& RecordingAudioPlayer::record(AudioEvent::Kind kind) {
    AudioEvent& e = m_events.emplace_back();
    e.kind = kind;
    const Director& stage = Engine::current().director();
    e.frame = stage.frames();
    e.time = stage.time();
    return e;
}

void RecordingAudioPlayer::playBackgroundMusic(const std::string& file, bool loop) {
    AudioEvent& e = record(AudioEvent::Kind::PlayMusic);
    e.file = file;
    e.loop = loop;
    m_musicFile = file;
    m_musicLoop = loop;
    // A new track starts unpaused, even if the previous one was paused.
    m_musicPaused = false;
}

void RecordingAudioPlayer::pauseBackgroundMusic() {
    record(AudioEvent::Kind::PauseMusic);
    // Pausing with no track is logged but leaves the flag alone, so a track that never started
    // does not report as paused.
    if (!m_musicFile.empty()) m_musicPaused = true;
}

void RecordingAudioPlayer::resumeBackgroundMusic() {
    record(AudioEvent::Kind::ResumeMusic);
    m_musicPaused = false;
}

void RecordingAudioPlayer::setBackgroundMusicVolume(float volume) {
    record(AudioEvent::Kind::SetMusicVolume).volume = volume;
    SilentAudioPlayer::setBackgroundMusicVolume(volume);
}

unsigned RecordingAudioPlayer::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    // The base call comes first because its id keys both the event and the effect entry.
    const unsigned id = SilentAudioPlayer::playEffect(file, loop, pitch, pan, gain);
    AudioEvent& e = record(AudioEvent::Kind::PlayEffect);
    e.file = file;
    e.loop = loop;
    e.pitch = pitch;
    e.pan = pan;
    e.gain = gain;
    e.id = id;
    Effect& fx = m_effects[id];
    fx.id = id;
    fx.file = file;
    fx.loop = loop;
    fx.playing = true;
    // A snapshot: later volume changes leave it as it was.
    fx.volumeAtStart = getEffectsVolume();
    fx.startFrame = e.frame;
    return id;
}

void RecordingAudioPlayer::stopEffect(unsigned id) {
    record(AudioEvent::Kind::StopEffect).id = id;
    // An unknown id is still logged but creates no entry. A stopped effect keeps its entry, so its
    // file and start frame can still be looked up.
    if (auto it = m_effects.find(id); it != m_effects.end()) {
        it->second.playing = false;
        it->second.paused = false;
    }
}

void RecordingAudioPlayer::stopAllEffects() {
    record(AudioEvent::Kind::StopAllEffects);
    for (auto& [id, fx] : m_effects) {
        fx.playing = false;
        fx.paused = false;
    }
}

void RecordingAudioPlayer::pauseAllEffects() {
    record(AudioEvent::Kind::PauseAllEffects);
    for (auto& [id, fx] : m_effects)
        if (fx.playing) fx.paused = true;
}

void RecordingAudioPlayer::resumeAllEffects() {
    record(AudioEvent::Kind::ResumeAllEffects);
    for (auto& [id, fx] : m_effects) fx.paused = false;
}

void RecordingAudioPlayer::setEffectsVolume(float volume) {
    record(AudioEvent::Kind::SetEffectsVolume).volume = volume;
    SilentAudioPlayer::setEffectsVolume(volume);
}

std::vector<AudioEvent> RecordingAudioPlayer::events(AudioEvent::Kind kind) const {
    std::vector<AudioEvent> out;
    for (const auto& e : m_events)
        if (e.kind == kind) out.push_back(e);
    return out;
}

bool RecordingAudioPlayer::isEffectPlaying(unsigned id) const {
    const Effect* fx = effect(id);
    // A paused effect still counts as playing, since pausing leaves this flag set.
    return fx && fx->playing;
}

bool RecordingAudioPlayer::isEffectPaused(unsigned id) const {
    const Effect* fx = effect(id);
    return fx && fx->paused;
}

// Entries are not erased, so the pointer stays valid while the player lives and shows later
// changes of state.
const RecordingAudioPlayer::Effect* RecordingAudioPlayer::effect(unsigned id) const {
    const auto it = m_effects.find(id);
    return it == m_effects.end() ? nullptr : &it->second;
}

std::vector<unsigned> RecordingAudioPlayer::playingEffects() const {
    std::vector<unsigned> ids;
    // The map is walked in ascending id order, which is what gives the order of the result.
    for (const auto& [id, fx] : m_effects)
        if (fx.playing) ids.push_back(id);
    return ids;
}

size_t RecordingAudioPlayer::playingCount(const std::string& file) const {
    size_t n = 0;
    for (const auto& [id, fx] : m_effects) n += fx.playing && fx.file == file;
    return n;
}

size_t RecordingAudioPlayer::timesPlayed(const std::string& file) const {
    size_t n = 0;
    // Counts logged events, so clearEvents() resets this number, while playingCount() reads the
    // effect states and keeps its answer.
    for (const auto& e : m_events) n += e.kind == AudioEvent::Kind::PlayEffect && e.file == file;
    return n;
}

// Changes the state as stopEffect does but logs no event, so a sound running out is not mistaken
// for a stop call by the game.
void RecordingAudioPlayer::finishEffect(unsigned id) {
    if (auto it = m_effects.find(id); it != m_effects.end()) {
        it->second.playing = false;
        it->second.paused = false;
    }
}

}  // namespace engine

/*
 * Puts the game's music and sound effects on SDL2_mixer. open brings up the audio subsystem, the
 * device and the channels in that order, and the destructor takes them down again. An effect
 * passes through the chunk cache to a free channel, and its id is noted against that channel,
 * which is how the later calls by id find it. Volume setters only store a number; applyVolumes
 * combines it with the mute switch and the channel gains and hands the result to the mixer.
 */
#include "hosts/desktop/mixer_audio_player.h"

#include <algorithm>
#include <cmath>

#include "engine/stage/engine.h"
#include "hosts/desktop/quiet_standard_error.h"

namespace {

constexpr int kChannels = 32;

// Maps 0..1 onto the mixer's integer scale of 0 to 128, so 0.5 becomes 64; values outside are
// clamped first.
int mixerVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

std::unique_ptr<MixerAudioPlayer> MixerAudioPlayer::open(std::string& whyNot) {
    // Opening the device is where the sound libraries talk; the reason for a failure
    // comes back through whyNot all the same.
    QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        whyNot = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        whyNot = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerAudioPlayer> player(new MixerAudioPlayer());
    Mix_AllocateChannels(kChannels);
    // Owner 0 means nobody has the channel; playEffect counts up before use, so the first real id
    // is 1.
    player->m_channelOwner.assign(kChannels, 0);
    player->m_channelGain.assign(kChannels, 1.0f);
    player->applyVolumes();
    return player;
}

MixerAudioPlayer::~MixerAudioPlayer() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (m_music) Mix_FreeMusic(m_music);
    for (auto& [_, c] : m_chunks)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioPlayer::playBackgroundMusic(const std::string& file, bool loop) {
    // The old track goes before the new one is looked up, so a name that does not resolve leaves
    // silence and a null m_music.
    Mix_HaltMusic();
    if (m_music) Mix_FreeMusic(m_music);
    m_music = nullptr;
    const auto path = engine::assets().resolveSound(file);
    if (!path) return;
    m_music = Mix_LoadMUS(path->c_str());
    if (m_music) Mix_PlayMusic(m_music, loop ? -1 : 1);
    applyVolumes();
}

void MixerAudioPlayer::pauseBackgroundMusic() { Mix_PauseMusic(); }
void MixerAudioPlayer::resumeBackgroundMusic() { Mix_ResumeMusic(); }

void MixerAudioPlayer::setBackgroundMusicVolume(float volume) {
    m_musicVolume = std::clamp(volume, 0.0f, 1.0f);
    applyVolumes();
}

// Loads a file once and keeps the result, null included, so a missing sound is not searched for
// again on each play. The map owns the chunks until the destructor.
Mix_Chunk* MixerAudioPlayer::chunk(const std::string& file) {
    if (auto it = m_chunks.find(file); it != m_chunks.end()) return it->second;
    Mix_Chunk* c = nullptr;
    if (const auto path = engine::assets().resolveSound(file)) c = Mix_LoadWAV(path->c_str());
    return m_chunks[file] = c;
}

unsigned MixerAudioPlayer::playEffect(const std::string& file, bool loop, float /*pitch*/, float pan, float gain) {
    // Every call gets an id, even for a sound that cannot play, so stopping it is always safe.
    const unsigned id = ++m_lastId;
    Mix_Chunk* c = chunk(file);
    if (!c) return id;
    // Channels count repeats after the first pass, so 0 plays once; music counts passes, hence the
    // 1 in playBackgroundMusic.
    const int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return id;
    if (m_effectsPaused) Mix_Pause(channel);  // an effect started while paused waits for the resume
    m_channelOwner[static_cast<size_t>(channel)] = id;
    m_channelGain[static_cast<size_t>(channel)] = std::clamp(gain, 0.0f, 1.0f);
    Mix_Volume(channel, m_muted ? 0 : mixerVolume(m_effectsVolume * m_channelGain[static_cast<size_t>(channel)]));
    // Pan -1 (left) .. 1 (right); 0 leaves both sides at full.
    const float p = std::clamp(pan, -1.0f, 1.0f);
    // At pan 0.5 the left side gets 255 * 0.5, rounded to 128, and the right stays at 255: one
    // side is lowered, neither is boosted.
    Mix_SetPanning(channel, static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f - p))),
                   static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f + p))));
    return id;
}

void MixerAudioPlayer::stopEffect(unsigned id) {
    // Only the channel still playing this id: a later effect may have taken it over.
    for (size_t ch = 0; ch < m_channelOwner.size(); ++ch)
        if (m_channelOwner[ch] == id) {
            if (Mix_Playing(static_cast<int>(ch))) Mix_HaltChannel(static_cast<int>(ch));
            m_channelOwner[ch] = 0;
        }
}

bool MixerAudioPlayer::isPlaying(unsigned id) const {
    // An effect that ends by itself leaves its id on the channel, so the mixer is asked as well.
    for (size_t ch = 0; ch < m_channelOwner.size(); ++ch)
        if (id != 0 && m_channelOwner[ch] == id && Mix_Playing(static_cast<int>(ch))) return true;
    return false;
}

bool MixerAudioPlayer::isMusicPlaying() const { return m_music && Mix_PlayingMusic() && !Mix_PausedMusic(); }

void MixerAudioPlayer::stopAllEffects() {
    Mix_HaltChannel(-1);
    // The paused flag stays as it is: effects started after this still wait for resumeAllEffects.
    std::fill(m_channelOwner.begin(), m_channelOwner.end(), 0u);
}

void MixerAudioPlayer::pauseAllEffects() {
    m_effectsPaused = true;
    Mix_Pause(-1);
}

void MixerAudioPlayer::resumeAllEffects() {
    m_effectsPaused = false;
    Mix_Resume(-1);
}

void MixerAudioPlayer::setEffectsVolume(float volume) {
    m_effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    applyVolumes();
}

void MixerAudioPlayer::setMuted(bool muted) {
    m_muted = muted;
    applyVolumes();
}

void MixerAudioPlayer::applyVolumes() {
    // Gains are kept per channel so that sounds already running can be rescaled: effects volume
    // 0.5 with gain 0.5 gives 32 of 128.
    Mix_VolumeMusic(m_muted ? 0 : mixerVolume(m_musicVolume));
    for (size_t ch = 0; ch < m_channelGain.size(); ++ch)
        Mix_Volume(static_cast<int>(ch), m_muted ? 0 : mixerVolume(m_effectsVolume * m_channelGain[ch]));
}

#pragma once
// The engine's services on the page's side: sound through the page's WebAudio
// player, the key-value store's text in localStorage, and label text measured
// by the page's canvas. Each call goes to the page's host object (page/*.js),
// which answers sensibly where a browser feature is missing (under node).
#include <memory>
#include <string>

#include "engine/audio/audio_player.h"
#include "engine/math/geometry.h"
#include "engine/storage/key_value_store.h"

namespace web {

class PageAudioPlayer : public engine::AudioPlayer {
public:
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

private:
    float m_musicVolume = 1.0f;
    float m_effectsVolume = 1.0f;
    unsigned m_nextId = 1;
};

/// The store's text under one localStorage key; an unreadable one is kept under a second.
class PageStorageMedium : public engine::StoreMedium {
public:
    std::optional<std::string> read() override;
    bool write(const std::string& text, bool keepOldAside) override;
    std::string asideName() const override { return "molar-meadow-clinic/store.bad"; }
    std::string describe() const override { return "the browser's storage (molar-meadow-clinic/store)"; }
};

/// Measures with the page's canvas; the engine's estimate where the page has none.
engine::Size measureOnPage(const std::string& fontName, float pixelSize, const std::string& text);

}  // namespace web

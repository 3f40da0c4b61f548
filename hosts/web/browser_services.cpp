/*
 * Passes the engine's sound, storage and text-measuring calls on to Module.clinicHost, which must
 * be in place before the first of them. Strings cross as addresses in the module's memory and are
 * decoded on the page's side during the call, so temporaries may be passed. Sound goes one way:
 * volumes and effect ids are kept here and no answer is awaited. Storage and measuring answer at
 * once, with null or 0 standing for no result.
 */
#include "hosts/web/browser_services.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>

#include "engine/assets/font_metrics.h"
#include "engine/stage/engine.h"

// clang-format off
EM_JS(void, mmc_page_music, (const char* op, const char* file, int loop, double volume), {
    Module.clinicHost.music(UTF8ToString(op), file ? UTF8ToString(file) : "", !!loop, volume);
});
// One entry serves every effect operation, told apart by op; arguments an operation has no use for
// arrive as 0 or null, and a null file becomes an empty string.
EM_JS(void, mmc_page_effect, (const char* op, unsigned id, const char* file, int loop, double volume), {
    Module.clinicHost.effect(UTF8ToString(op), id, file ? UTF8ToString(file) : "", !!loop, volume);
});
// The buffer is sized in UTF-8 bytes plus the terminator, since a JavaScript length counts UTF-16
// units: "é" has length 1 but needs 3 bytes here. The caller owns the buffer and must free it.
// Null means nothing is stored, while an empty stored text still gets a one-byte buffer.
EM_JS(char*, mmc_page_store_read, (), {
    const text = Module.clinicHost.storeRead();
    if (text === null || text === undefined) return 0;
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
EM_JS(int, mmc_page_store_write, (const char* text, int keepOldAside), {
    return Module.clinicHost.storeWrite(UTF8ToString(text), !!keepOldAside) ? 1 : 0;
});
// HEAPF32 is indexed in floats, so the byte address is divided by 4: address 4096 is index 1024.
// On a 0 return, out is left untouched.
EM_JS(int, mmc_page_measure, (const char* font, double pixelSize, const char* text, float* out), {
    const size = Module.clinicHost.measureText(UTF8ToString(font), pixelSize, UTF8ToString(text));
    if (!size) return 0;
    HEAPF32[out >> 2] = size[0];
    HEAPF32[(out >> 2) + 1] = size[1];
    return 1;
});
// clang-format on

namespace web {

namespace {


/// The file the page should load for a sound name ("X.mp3" may be "X.wav").
std::string soundFile(const std::string& name) {
    // A name the catalogue cannot resolve goes to the page unchanged.
    const auto path = engine::assets().resolveSound(name);
    return path ? path->generic_string() : name;
}

}  // namespace

void PageAudioPlayer::playBackgroundMusic(const std::string& file, bool loop) {
    mmc_page_music("play", soundFile(file).c_str(), loop, m_musicVolume);
}
void PageAudioPlayer::pauseBackgroundMusic() { mmc_page_music("pause", nullptr, 0, m_musicVolume); }
void PageAudioPlayer::resumeBackgroundMusic() { mmc_page_music("resume", nullptr, 0, m_musicVolume); }
void PageAudioPlayer::setBackgroundMusicVolume(float volume) {
    // Clamped before it is stored, so the getter reports what the page was told: 1.5 reads back as
    // 1.
    m_musicVolume = std::clamp(volume, 0.0f, 1.0f);
    mmc_page_music("volume", nullptr, 0, m_musicVolume);
}

// Pitch and pan are ignored. The gain travels with this one effect, while the common effects
// volume is sent separately by setEffectsVolume.
unsigned PageAudioPlayer::playEffect(const std::string& file, bool loop, float, float, float gain) {
    const unsigned id = m_nextId++;
    // After the largest unsigned value the counter wraps to 0, which is skipped because the calls
    // that address all effects pass 0 as their id.
    if (m_nextId == 0) m_nextId = 1;
    mmc_page_effect("play", id, soundFile(file).c_str(), loop, std::clamp(gain, 0.0f, 1.0f));
    return id;
}
void PageAudioPlayer::stopEffect(unsigned id) { mmc_page_effect("stop", id, nullptr, 0, 0); }
void PageAudioPlayer::stopAllEffects() { mmc_page_effect("stop-all", 0, nullptr, 0, 0); }
void PageAudioPlayer::pauseAllEffects() { mmc_page_effect("pause-all", 0, nullptr, 0, 0); }
void PageAudioPlayer::resumeAllEffects() { mmc_page_effect("resume-all", 0, nullptr, 0, 0); }
void PageAudioPlayer::setEffectsVolume(float volume) {
    m_effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    mmc_page_effect("volume", 0, nullptr, 0, m_effectsVolume);
}

std::optional<std::string> PageStorageMedium::read() {
    char* text = mmc_page_store_read();
    if (!text) return std::nullopt;
    std::string out(text);
    // The text came from the module's malloc on the page's side and is already copied into out.
    std::free(text);
    return out;
}

bool PageStorageMedium::write(const std::string& text, bool keepOldAside) {
    return mmc_page_store_write(text.c_str(), keepOldAside) != 0;
}

engine::Size measureOnPage(const std::string& fontName, float pixelSize, const std::string& text) {
    float size[2] = {0, 0};
    if (!mmc_page_measure(fontName.c_str(), pixelSize, text.c_str(), size)) return engine::estimateTextSize(pixelSize, text);
    return {size[0], size[1]};
}

}  // namespace web

#include "engine/stage/engine.h"

#include "engine/assets/font_metrics.h"
#include "engine/audio/silent_audio_player.h"

namespace engine {
namespace {

// Not freed at exit on purpose: nodes destroyed late still reach their engine.
Engine* g_engine = nullptr;

}  // namespace

Engine::Engine()
    : m_audio(std::make_shared<SilentAudioPlayer>()),
      m_store(std::make_shared<KeyValueStore>()),
      m_host(std::make_shared<AbsentHost>()),
      m_analytics(std::make_shared<NullAnalytics>()) {}

Engine::~Engine() = default;

Engine& Engine::current() {
    if (!g_engine) g_engine = new Engine();
    return *g_engine;
}

void Engine::reset() {
    // While the old engine is torn down it stays current, so its nodes unregister from it.
    delete g_engine;
    g_engine = new Engine();
}

void Engine::setAudio(std::shared_ptr<AudioPlayer> a) { m_audio = std::move(a); }
void Engine::setStore(std::shared_ptr<KeyValueStore> s) { m_store = std::move(s); }
void Engine::setHost(std::shared_ptr<HostBridge> h) { m_host = std::move(h); }
void Engine::setAnalytics(std::shared_ptr<Analytics> a) { m_analytics = std::move(a); }

Size Engine::measureText(const std::string& fontName, float pixelSize, const std::string& text) {
    if (m_textMeasure) return m_textMeasure(fontName, pixelSize, text);
#if MMC_WITH_FREETYPE
    return engine::measureText(m_assets.resolveFont(fontName), pixelSize, text);
#else
    return estimateTextSize(pixelSize, text);
#endif
}

}  // namespace engine

#pragma once
// The engine context: the stage, the clocks, input and the services that the
// host plugs in (audio, store, host bridge, analytics, assets). Game code reaches
// it through the free functions below; tests start each case with reset().
#include <functional>
#include <memory>
#include <string>

#include "engine/actions/action_manager.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/audio/audio_player.h"
#include "engine/bridge/analytics.h"
#include "engine/bridge/host_bridge.h"
#include "engine/input/event_dispatcher.h"
#include "engine/stage/director.h"
#include "engine/storage/key_value_store.h"
#include "engine/time/scheduler.h"

namespace engine {

class Engine {
public:
    Engine();
    ~Engine();
    static Engine& current();
    /// Drops the running scene and every timer, action and listener, and restores default services.
    static void reset();

    Director& director() { return m_director; }
    Scheduler& scheduler() { return m_scheduler; }
    ActionManager& actions() { return m_actions; }
    EventDispatcher& events() { return m_events; }
    AssetCatalogue& assets() { return m_assets; }

    AudioPlayer& audio() { return *m_audio; }
    void setAudio(std::shared_ptr<AudioPlayer> a);
    KeyValueStore& store() { return *m_store; }
    void setStore(std::shared_ptr<KeyValueStore> s);
    HostBridge& host() { return *m_host; }
    void setHost(std::shared_ptr<HostBridge> h);
    Analytics& analytics() { return *m_analytics; }
    void setAnalytics(std::shared_ptr<Analytics> a);

    /// How labels measure their text: (font name, pixel size, text) to its size.
    using TextMeasure = std::function<Size(const std::string& fontName, float pixelSize, const std::string& text)>;
    /// An empty function restores the built-in measuring (FreeType, else an estimate).
    void setTextMeasure(TextMeasure measure) { m_textMeasure = std::move(measure); }
    Size measureText(const std::string& fontName, float pixelSize, const std::string& text);

private:
    // Declared first so it is destroyed last: nodes reach the managers when they go.
    ActionManager m_actions;
    Scheduler m_scheduler;
    EventDispatcher m_events;
    AssetCatalogue m_assets;
    std::shared_ptr<AudioPlayer> m_audio;
    std::shared_ptr<KeyValueStore> m_store;
    std::shared_ptr<HostBridge> m_host;
    std::shared_ptr<Analytics> m_analytics;
    TextMeasure m_textMeasure;
    Director m_director;
};

inline Director& director() { return Engine::current().director(); }
inline AudioPlayer& audio() { return Engine::current().audio(); }
inline KeyValueStore& store() { return Engine::current().store(); }
inline HostBridge& host() { return Engine::current().host(); }
inline Analytics& analytics() { return Engine::current().analytics(); }
inline AssetCatalogue& assets() { return Engine::current().assets(); }
inline EventDispatcher& events() { return Engine::current().events(); }

}  // namespace engine

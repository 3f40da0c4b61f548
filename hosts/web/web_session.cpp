/*
 * Plugs the page's services into the current engine, launches the game, then advances it by one
 * step per call. launch() installs store, host and audio before the application starts, so the
 * game already finds them. Once m_status leaves Running, frame() just returns it, touching neither
 * player nor director.
 */
#include "hosts/web/web_session.h"

#include "engine/stage/engine.h"
#include "engine/util/random.h"
#include "hosts/autoplay/analytics_tap.h"

namespace web {

void WebSession::launch(std::optional<unsigned> seed, bool autoplay, std::shared_ptr<engine::AudioPlayer> audio,
                        std::unique_ptr<engine::StoreMedium> store) {
    engine::Engine& engine = engine::Engine::current();
    engine.setStore(std::make_shared<engine::KeyValueStore>(std::move(store)));
    engine.setHost(m_host);
    engine.setAudio(std::move(audio));
    auto analytics = std::make_shared<engine::NullAnalytics>();
    engine.setAnalytics(analytics);
    // Seeded before the launch so that random draws made while launching follow the seed too.
    if (seed) engine::random::seedC(*seed);
    m_app.applicationDidFinishLaunching();
    if (autoplay) {
        // As in the headless run: the player hears the game from after the launch on.
        m_player = std::make_unique<autoplay::AutoplayPlayer>();
        engine.setAnalytics(std::make_shared<autoplay::AnalyticsTap>(analytics, *m_player));
    }
}

FrameStatus WebSession::frame() {
    if (m_status != FrameStatus::Running) return m_status;
    if (engine::director().hasEnded()) return m_status = FrameStatus::Ended;
    if (m_player) {
        m_player->frame();
        if (m_player->finished()) return m_status = FrameStatus::AutoplayFinished;
        if (m_player->stuck()) return m_status = FrameStatus::AutoplayStuck;
    }
    engine::director().mainLoop();
    // The step just run may have ended the game; asking again reports that in this call, not the
    // next.
    if (engine::director().hasEnded()) m_status = FrameStatus::Ended;
    return m_status;
}

std::string WebSession::autoplayReport() const {
    if (!m_player) return {};
    if (m_player->finished()) return m_player->summary();
    if (m_player->stuck()) return *m_player->stuck() + "\n";
    if (m_status == FrameStatus::Ended) return "autoplay: the game quit before every patient was treated\n";
    return {};
}

}  // namespace web

#pragma once
// One game in the page: the services plugged in, the launch, and the fixed-step
// frames the page asks for, with or without the autoplay player. Built like the
// headless run (same launch, same simulated phone host, same order of player and
// frame), so the autoplay's summary matches the native one frame for frame.
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/audio_player.h"
#include "engine/storage/key_value_store.h"
#include "game/app/clinic_application.h"
#include "hosts/autoplay/autoplay_player.h"
#include "hosts/common/simulated_host.h"

namespace web {

enum class FrameStatus { Running = 0, AutoplayFinished = 1, AutoplayStuck = 2, Ended = 3 };

class WebSession {
public:
    /// What the simulated phone host answers (as molar-clinic --host KEY=VALUE); before the launch.
    std::optional<std::string> setHost(const std::string& keyEqualsValue) { return m_host->set(keyEqualsValue); }
    void launch(std::optional<unsigned> seed, bool autoplay, std::shared_ptr<engine::AudioPlayer> audio,
                std::unique_ptr<engine::StoreMedium> store);
    /// Runs one frame (the player looks first when it plays); what the session does now.
    FrameStatus frame();
    FrameStatus status() const { return m_status; }
    /// The autoplay's summary once it finished, or why it got stuck.
    std::string autoplayReport() const;
    void enterBackground() { m_app.applicationDidEnterBackground(); }
    void enterForeground() { m_app.applicationWillEnterForeground(); }

private:
    ClinicApplication m_app;
    std::shared_ptr<SimulatedHost> m_host = std::make_shared<SimulatedHost>();
    std::unique_ptr<autoplay::AutoplayPlayer> m_player;
    FrameStatus m_status = FrameStatus::Running;
};

}  // namespace web

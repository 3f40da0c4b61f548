#include "hosts/desktop/desktop_session.h"

#include <iostream>
#include <memory>

#include "engine/audio/silent_audio_player.h"
#include "engine/stage/engine.h"
#include "hosts/desktop/frame_clock.h"
#include "hosts/desktop/mixer_audio_player.h"
#include "hosts/headless/headless_runner.h"

namespace {

// A phone banner is 50 pixels high on a screen 1024 high; --host banner-height=N overrides it.
constexpr const char* kBannerHeight = "50";
constexpr double kFrame = 1.0 / 60.0;

void background(HeadlessRunner& runner, bool away) {
    ScriptCommand command{away ? ScriptCommand::Kind::Background : ScriptCommand::Kind::Foreground, 0, {}, {}};
    runner.execute(command);
}

/// The player's own session: steps the game in real time until the window closes or the game quits.
int playInteractively(DesktopWindow& window, HostStandIn& host, HeadlessRunner& runner) {
    // Minimised, or covered by a full-screen ad page, the app is in the background, as on the
    // phone. (A script's run keeps the headless timeline instead: its touches never reach the
    // stand-in, so it could not close the page.)
    window.onMinimised = [&runner](bool minimised) { background(runner, minimised); };
    host.onCovered = [&runner](bool covered) { background(runner, covered); };
    FrameClock clock(kFrame);
    clock.restart(window.now());
    while (window.handleEvents() && !runner.ended()) {
        if (window.idleWhileMinimised()) {
            clock.restart(window.now());
            continue;
        }
        const bool running = engine::director().isAnimating();
        int steps = 0;
        if (running) steps = clock.advance(window.now());
        else clock.restart(window.now());  // a stopped loop must not come back with a burst of frames
        for (int i = 0; i < steps && !runner.ended(); ++i) engine::director().mainLoop();
        if (steps > 0 || window.needsPresent()) window.present();
        window.waitUntil(running ? clock.nextStepAt() : window.now() + 0.1);
    }
    window.onMinimised = nullptr;
    host.onCovered = nullptr;
    return 0;
}

}  // namespace

int runDesktopWindow(const CommandLine& options, const DesktopOptions& desktop) {
    auto host = std::make_shared<HostStandIn>(desktop.overlays);
    host->set("banner-height", kBannerHeight);
    std::string whyNot;
    std::unique_ptr<DesktopWindow> window = DesktopWindow::open(desktop, host, whyNot);
    if (!window) {
        std::cerr << "molar-clinic: no display to open a window on (" << whyNot
                  << "); to play without one: molar-clinic --headless --script FILE\n";
        return 1;
    }
    std::shared_ptr<MixerAudioPlayer> mixer = MixerAudioPlayer::open(whyNot);
    if (!mixer) std::cerr << "molar-clinic: no sound device (" << whyNot << "); playing silently\n";
    window->setAudio(mixer.get());

    HeadlessRunner* runner = nullptr;
    RunEnvironment environment;
    environment.host = host;
    environment.audio = mixer;
    environment.launched = [&](HeadlessRunner& r) {
        runner = &r;
        host->onQuit = [] { engine::director().end(); };
    };
    // Scripts and autoplay run frame by frame; each frame is shown and kept to real time.
    double due = -1;
    environment.afterFrame = [&] {
        window->present();
        if (!window->handleEvents()) runner->stop();
        while (window->idleWhileMinimised()) window->handleEvents();
        const double now = window->now();
        if (due < 0 || now - due > 0.25) due = now;  // the first frame, or a stall: no catching up
        due += kFrame;
        while (!window->closed() && window->now() < due) {
            window->waitUntil(due);
            if (!window->handleEvents()) runner->stop();
        }
    };
    environment.interactive = [&] { return playInteractively(*window, *host, *runner); };
    const int status = runHeadless(options, environment);
    host->onQuit = nullptr;
    // The mixer goes before SDL does: the engine holds it too.
    engine::Engine::current().setAudio(std::make_shared<engine::SilentAudioPlayer>());
    mixer.reset();
    window.reset();
    SDL_Quit();
    return status;
}

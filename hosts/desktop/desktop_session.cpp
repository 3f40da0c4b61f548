#include "hosts/desktop/desktop_session.h"

#include <algorithm>
#include <iostream>
#include <memory>

#include "engine/audio/silent_audio_player.h"
#include "engine/stage/engine.h"
#include "hosts/common/data_locations.h"
#include "hosts/desktop/frame_clock.h"
#include "hosts/desktop/mixer_audio_player.h"
#include "hosts/headless/headless_runner.h"

namespace {

// A phone banner is 50 pixels high on a screen 1024 high; --host banner-height=N overrides it.
constexpr const char* kPhoneBannerHeight = "50";
constexpr double kFrame = 1.0 / 60.0;

/// The host the window answers with. A player's window answers as a phone without
/// advertising: no banner, an interstitial always ready (so the branded loading screen
/// takes its short path), nothing shown for the ad, store and rating calls (which still
/// reach the host and the trace), only the exit dialog. --phone-host acts out a phone's ads.
std::shared_ptr<HostStandIn> makeHost(bool phoneHost) {
    auto host = std::make_shared<HostStandIn>(phoneHost ? HostStandIn::Shows::Everything
                                                        : HostStandIn::Shows::ExitDialogOnly);
    if (phoneHost) {
        host->set("banner-height", kPhoneBannerHeight);
    } else {
        host->set("banner-height", "0");
        host->set("interstitial", "YES");
    }
    return host;
}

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

int runDesktopWindow(const CommandLine& options, const DesktopOptions& desktopOptions) {
    auto host = makeHost(desktopOptions.phoneHost);
    DesktopOptions desktop = desktopOptions;
    const std::filesystem::path settingsFile = windowSettingsFile(options.dataDir.value_or(defaultDataDirectory()));
    desktop.remembered = loadWindowSettings(settingsFile, std::cerr);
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
    // Scripts and autoplay run frame by frame, kept to real time (times the speed). At speed 1
    // or slower every frame is shown; faster, about one in `speed`, so drawing keeps up.
    double due = -1;
    double presentCredit = 1;
    environment.afterFrame = [&] {
        presentCredit += 1.0 / desktop.speed;
        if (presentCredit >= 1 - 1e-9) {
            window->present();
            presentCredit = std::min(presentCredit - 1, 1.0);
        }
        if (!window->handleEvents()) runner->stop();
        while (window->idleWhileMinimised()) window->handleEvents();
        const double now = window->now();
        if (due < 0 || now - due > 0.25) due = now;  // the first frame, or a stall: no catching up
        due += kFrame / desktop.speed;
        while (!window->closed() && window->now() < due) {
            window->waitUntil(due);
            if (!window->handleEvents()) runner->stop();
        }
    };
    environment.interactive = [&] { return playInteractively(*window, *host, *runner); };
    const int status = runHeadless(options, environment);
    // A fast run may have skipped showing its last frames: the window closes on the last one.
    if (presentCredit < 1 - 1e-9 && !window->closed() && !engine::director().hasEnded()) window->present();
    host->onQuit = nullptr;
    saveWindowSettings(settingsFile, window->settings(), std::cerr);
    // The mixer goes before SDL does: the engine holds it too.
    engine::Engine::current().setAudio(std::make_shared<engine::SilentAudioPlayer>());
    mixer.reset();
    window.reset();
    SDL_Quit();
    return status;
}

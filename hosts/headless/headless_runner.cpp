/*
 * Runs the game without a window, driven by a script, the autoplayer or the monkey. runHeadless
 * first checks the host settings, the script and the trace file, then launches the game and picks
 * one driver. launch puts tracing wrappers round the services the game uses, so its calls show up
 * in the trace. The drivers all advance the game through frame, which does one main loop step,
 * calls the after-frame hook and reports whether to go on.
 */
#include "hosts/headless/headless_runner.h"

#include <cmath>
#include <fstream>
#include <iostream>
#include <numbers>

#include "engine/audio/silent_audio_player.h"
#include "engine/nodes/scene.h"
#include "engine/stage/engine.h"
#include "engine/util/random.h"
#include "hosts/autoplay/analytics_tap.h"
#include "hosts/autoplay/autoplay_player.h"
#include "hosts/common/data_locations.h"
#include "hosts/headless/node_dump.h"
#include "hosts/headless/screenshot.h"

namespace {

constexpr float kDesignHeight = 1024.0f;
constexpr float kFramesPerSecond = 60.0f;
// Scrubbing goes round its circle once every half second.
constexpr float kScrubFramesPerTurn = 30.0f;

// Rounds to the nearest frame: 0.5 seconds is 30 frames, while 0.008 seconds is none at all.
int framesFor(float seconds) { return static_cast<int>(std::lround(seconds * kFramesPerSecond)); }

std::string sceneName(const engine::Scene& scene) {
    return scene.getName().empty() ? std::string(scene.typeName()) : scene.getName();
}

// Host commands are checked before the game starts, so a bad one stops nothing half-way.
std::optional<ScriptError> checkHostSettings(const std::vector<ScriptCommand>& commands, SimulatedHost scratch) {
    // The host came in by value, so the settings tried here change a scratch copy and not the one
    // the game will use.
    for (const ScriptCommand& cmd : commands)
        if (cmd.kind == ScriptCommand::Kind::Host)
            if (auto error = scratch.set(cmd.text)) return ScriptError{cmd.line, *error};
    return std::nullopt;
}

}  // namespace

HeadlessRunner::HeadlessRunner(std::ostream* traceOut, std::string scriptName)
    : m_trace(traceOut), m_stageTracer(m_trace), m_scriptName(std::move(scriptName)) {}

HeadlessRunner::~HeadlessRunner() {
    m_trace.flush();
    // The director was given the address of a member of this object, so it must let go before that
    // member dies. An observer set by someone else since then is left in place.
    if (engine::director().observer() == &m_stageTracer) engine::director().setObserver(nullptr);
}

void HeadlessRunner::launch(const CommandLine& options, std::shared_ptr<SimulatedHost> host,
                            std::shared_ptr<engine::AudioPlayer> audio) {
    engine::Engine& engine = engine::Engine::current();
    for (const auto& dir : assetDirectories(options.assets)) engine.assets().addDirectory(dir);
    auto store = std::make_shared<engine::KeyValueStore>(options.dataDir.value_or(defaultDataDirectory()));
    traceStore(*store, m_trace);
    engine.setStore(store);
    // The bare host is kept because script and monkey settings go straight to it; the game gets
    // the tracing wrapper around the same object.
    m_host = std::move(host);
    engine.setHost(std::make_shared<TracingHost>(m_host, m_trace));
    if (!audio) audio = std::make_shared<engine::SilentAudioPlayer>();
    engine.setAudio(std::make_shared<TracingAudioPlayer>(std::move(audio), m_trace));
    engine.setAnalytics(std::make_shared<TracingAnalytics>(m_trace));
    engine.director().setObserver(&m_stageTracer);
    // An explicit seed wins over the monkey's. With neither, nothing is seeded here.
    if (options.seed) engine::random::seedC(*options.seed);
    // A monkey's run is the same every time for its seed, the game's choices included.
    else if (options.monkeySeed) engine::random::seedC(*options.monkeySeed);
    // Comes last, so that whatever the game does while starting already meets the store, host,
    // audio, analytics and observer set above.
    m_app.applicationDidFinishLaunching();
}

// Gives 1 at the first command that fails and 0 otherwise, also when the game ends before the
// script does.
int HeadlessRunner::run(const std::vector<ScriptCommand>& commands) {
    for (const ScriptCommand& cmd : commands) {
        if (ended()) break;
        if (!execute(cmd)) return 1;
    }
    m_trace.flush();
    return 0;
}

int HeadlessRunner::autoplay() {
    autoplay::AutoplayPlayer player;
    engine::Engine& engine = engine::Engine::current();
    auto traced = std::make_shared<TracingAnalytics>(m_trace);
    engine.setAnalytics(std::make_shared<autoplay::AnalyticsTap>(traced, player));
    // Failure is assumed: getting stuck or the game quitting early both leave 1, and only a
    // finished run sets 0.
    int status = 1;
    while (!ended()) {
        // The player acts before the game steps, so its input is seen in the same round; once it
        // is finished or stuck no further frame is run.
        player.frame();
        if (player.finished() || player.stuck()) break;
        frame();
    }
    m_trace.flush();
    if (player.finished()) {
        std::cerr << player.summary();
        status = 0;
    } else if (player.stuck()) {
        std::cerr << *player.stuck() << "\n";
    } else {
        std::cerr << "autoplay: the game quit before every patient was treated\n";
    }
    engine.setAnalytics(traced);  // the tap must not outlive the player
    return status;
}

int HeadlessRunner::monkey(const monkey::MonkeyOptions& options) {
    engine::Engine& engine = engine::Engine::current();
    // The monkey reaches the game only through these callbacks, which capture this runner and are
    // used while it is still alive.
    monkey::Hands hands;
    hands.frame = [this] { return frame(); };
    hands.background = [this] { m_app.applicationDidEnterBackground(); };
    hands.foreground = [this] { m_app.applicationWillEnterForeground(); };
    hands.host = [this](const std::string& setting) { m_host->set(setting); };
    hands.draw = [] { paintFrame(); };
    monkey::Monkey player(options, std::move(hands));
    auto traced = std::make_shared<TracingAnalytics>(m_trace);
    engine.setAnalytics(player.analytics(traced));
    const int status = player.run();
    // What the scene looked like when it went wrong, for whoever reads the trace.
    if (status != 0) dump();
    m_trace.flush();
    engine.setAnalytics(traced);  // the monkey's tap must not outlive it
    return status;
}

bool HeadlessRunner::ended() const { return m_stopped || engine::director().hasEnded(); }

// The hook also runs after the frame in which the game ends; the result is worked out after it, so
// a stop made by the hook counts at once.
bool HeadlessRunner::frame() {
    engine::director().mainLoop();
    if (m_afterFrame) m_afterFrame();
    return !ended();
}

void HeadlessRunner::frames(int count) {
    // The step is part of the condition, so waiting stops as soon as the game ends, and a count of
    // 0 runs nothing.
    for (int i = 0; i < count && frame(); ++i) {
    }
}

void HeadlessRunner::touch(engine::TouchPhase phase, float x, float y) {
    engine::Scene* scene = engine::director().getRunningScene();
    // Without a running scene the touch is dropped silently. Otherwise y 100 in a script becomes
    // 924 from the top.
    if (!scene) return;
    // Script points are design units from the bottom left; the engine takes view locations from the top left.
    engine::events().dispatchTouch(scene, phase, 0, {x, kDesignHeight - y}, kDesignHeight);
}

void HeadlessRunner::movesAlong(int frameCount, const std::function<engine::Vec2(int)>& pointAtFrame) {
    // Counts from 1 because the starting point belongs to the Down before it. Only Moved is sent,
    // so the script must supply Down and Up itself.
    for (int i = 1; i <= frameCount && !ended(); ++i) {
        const engine::Vec2 p = pointAtFrame(i);
        touch(engine::TouchPhase::Moved, p.x, p.y);
        frame();
    }
}

void HeadlessRunner::dump() {
    engine::Scene* scene = engine::director().getRunningScene();
    if (!scene) {
        // A record is written even without a scene, so each dump leaves its mark in the trace.
        m_trace.write({{"ev", "dump"}, {"scene", nullptr}, {"root", nullptr}});
        return;
    }
    m_trace.write({{"ev", "dump"}, {"scene", sceneName(*scene)}, {"root", dumpNode(*scene)}});
}

bool HeadlessRunner::fail(const ScriptCommand& cmd, const std::string& message) {
    // Flushed first so the trace is complete up to the failing command. The result is always
    // false, which lets execute return it directly.
    m_trace.flush();
    std::cerr << m_scriptName << ":" << cmd.line << ": " << message << "\n";
    return false;
}

bool HeadlessRunner::execute(const ScriptCommand& cmd) {
    using Kind = ScriptCommand::Kind;
    constexpr auto began = engine::TouchPhase::Began;
    constexpr auto moved = engine::TouchPhase::Moved;
    constexpr auto lifted = engine::TouchPhase::Ended;
    // The cases index these by fixed position without checking the count; the parser has to supply
    // enough for each kind.
    const auto& n = cmd.numbers;
    switch (cmd.kind) {
        case Kind::Wait: frames(framesFor(n[0])); break;
        case Kind::Down: touch(began, n[0], n[1]); break;
        case Kind::Move: touch(moved, n[0], n[1]); break;
        case Kind::Up: touch(lifted, n[0], n[1]); break;
        case Kind::Tap:
            touch(began, n[0], n[1]);
            // One frame passes between press and lift, so the game gets an update with the finger
            // down. If it ends in that frame, no lift is sent.
            if (frame()) touch(lifted, n[0], n[1]);
            break;
        case Kind::Swipe: {
            // From n[0], n[1] to n[2], n[3] in n[4] seconds: half a second makes 30 moves, and the
            // last has f equal to 1 and lands on the end point. A count of 0 never calls the
            // lambda, so nothing is divided by it.
            const int count = framesFor(n[4]);
            movesAlong(count, [&](int i) {
                const float f = static_cast<float>(i) / static_cast<float>(count);
                return engine::Vec2{n[0] + (n[2] - n[0]) * f, n[1] + (n[3] - n[1]) * f};
            });
            break;
        }
        case Kind::Scrub:
            movesAlong(framesFor(n[3]), [&](int i) {
                // Each frame turns 12 degrees round the centre n[0], n[1] at radius n[2]; frame 15
                // is opposite the angle 0, at n[0] - n[2].
                const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kScrubFramesPerTurn;
                return engine::Vec2{n[0] + n[2] * std::cos(angle), n[1] + n[2] * std::sin(angle)};
            });
            break;
        case Kind::KeyBack:
            if (engine::Scene* scene = engine::director().getRunningScene())
                engine::events().dispatchKey(scene, engine::KeyCode::Back, true);
            break;
        case Kind::Background: m_app.applicationDidEnterBackground(); break;
        case Kind::Foreground: m_app.applicationWillEnterForeground(); break;
        case Kind::Host:
            if (auto error = m_host->set(cmd.text)) return fail(cmd, *error);
            break;
        case Kind::Dump: dump(); break;
        case Kind::Screenshot:
            if (auto error = writeScreenshot(cmd.text)) return fail(cmd, "screenshot: " + *error);
            break;
    }
    return true;
}

// Returns 2 for unusable input, always before the game has started; other results come from the
// chosen driver.
int runHeadless(const CommandLine& options, const RunEnvironment& environment) {
    std::shared_ptr<SimulatedHost> host = environment.host ? environment.host : std::make_shared<SimulatedHost>();
    for (const std::string& setting : options.hostSettings) {
        if (auto error = host->set(setting)) {
            std::cerr << "molar-clinic: --host " << setting << ": " << *error << "\n";
            return 2;
        }
    }

    std::vector<ScriptCommand> commands;
    // Also true when no script was given, but standard input is read only inside the
    // options.script branch below.
    const bool scriptFromStdin = options.script.value_or("-") == "-";
    const std::string scriptName = scriptFromStdin ? "stdin" : *options.script;
    if (options.script) {
        std::ifstream file;
        if (!scriptFromStdin) {
            file.open(*options.script);
            if (!file) {
                std::cerr << "molar-clinic: cannot read script " << *options.script << "\n";
                return 2;
            }
        }
        ParsedScript parsed = parseScript(scriptFromStdin ? std::cin : file);
        std::optional<ScriptError> error;
        if (auto* e = std::get_if<ScriptError>(&parsed)) error = *e;
        else commands = std::move(std::get<std::vector<ScriptCommand>>(parsed));
        // The trial copy is taken from a host that already has the command line's settings, as the
        // real run will.
        if (!error) error = checkHostSettings(commands, *host);
        if (error) {
            std::cerr << scriptName << ":" << error->line << ": " << error->message << "\n";
            return 2;
        }
    }

    // Declared ahead of the runner so that it is destroyed after it: the runner's destructor still
    // flushes the trace into this stream.
    std::ofstream traceFile;
    std::ostream* traceOut = nullptr;
    if (options.trace) {
        if (*options.trace == "-") {
            traceOut = &std::cout;
        } else {
            traceFile.open(*options.trace);
            if (!traceFile) {
                std::cerr << "molar-clinic: cannot write trace " << *options.trace << "\n";
                return 2;
            }
            traceOut = &traceFile;
        }
    }

    HeadlessRunner runner(traceOut, scriptName);
    runner.launch(options, host, environment.audio);
    if (environment.launched) environment.launched(runner);
    // Set after the launched callback, so it replaces a hook installed there.
    runner.setAfterFrame(environment.afterFrame);
    if (!options.script && !options.autoplay && !options.monkeySeed && environment.interactive)
        return environment.interactive();
    // The monkey goes before autoplay, and autoplay before a script. With none of them and no
    // interactive callback, run gets an empty list and returns 0 straight after the launch.
    if (options.monkeySeed)
        return runner.monkey({*options.monkeySeed, options.monkeyEvents, options.monkeyGuided});
    return options.autoplay ? runner.autoplay() : runner.run(commands);
}

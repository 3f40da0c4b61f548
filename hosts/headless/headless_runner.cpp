#include "hosts/headless/headless_runner.h"

#include <cmath>
#include <fstream>
#include <iostream>
#include <memory>
#include <numbers>

#include "engine/audio/silent_audio_player.h"
#include "engine/nodes/scene.h"
#include "engine/stage/engine.h"
#include "engine/util/random.h"
#include "game/app/clinic_application.h"
#include "hosts/common/data_locations.h"
#include "hosts/common/simulated_host.h"
#include "hosts/headless/node_dump.h"
#include "hosts/headless/screenshot.h"
#include "hosts/headless/script.h"
#include "hosts/headless/tracing_services.h"

namespace {

constexpr float kDesignHeight = 1024.0f;
constexpr float kFramesPerSecond = 60.0f;
// Scrubbing goes round its circle once every half second.
constexpr float kScrubFramesPerTurn = 30.0f;

int framesFor(float seconds) { return static_cast<int>(std::lround(seconds * kFramesPerSecond)); }

class HeadlessRunner {
public:
    HeadlessRunner(std::ostream* traceOut, const std::string& scriptName)
        : m_trace(traceOut), m_stageTracer(m_trace), m_scriptName(scriptName) {}

    /// Plugs the traced services into the engine and launches the game.
    void launch(const CommandLine& options, std::shared_ptr<SimulatedHost> host) {
        engine::Engine& engine = engine::Engine::current();
        for (const auto& dir : assetDirectories(options.assets)) engine.assets().addDirectory(dir);
        auto store = std::make_shared<engine::KeyValueStore>(options.dataDir.value_or(defaultDataDirectory()));
        traceStore(*store, m_trace);
        engine.setStore(store);
        m_host = std::move(host);
        engine.setHost(std::make_shared<TracingHost>(m_host, m_trace));
        engine.setAudio(std::make_shared<TracingAudioPlayer>(std::make_shared<engine::SilentAudioPlayer>(), m_trace));
        engine.setAnalytics(std::make_shared<TracingAnalytics>(m_trace));
        engine.director().setObserver(&m_stageTracer);
        if (options.seed) engine::random::seedC(*options.seed);
        m_app.applicationDidFinishLaunching();
    }

    /// Runs the commands until the script ends or the game quits.
    int run(const std::vector<ScriptCommand>& commands) {
        for (const ScriptCommand& cmd : commands) {
            if (ended()) break;
            if (!execute(cmd)) return finish(1);
        }
        return finish(0);
    }

    ~HeadlessRunner() { engine::director().setObserver(nullptr); }

private:
    bool ended() const { return engine::director().hasEnded(); }

    int finish(int status) {
        m_trace.flush();
        return status;
    }

    /// One frame; false once the game has quit.
    bool frame() {
        engine::director().mainLoop();
        return !ended();
    }

    void frames(int count) {
        for (int i = 0; i < count && frame(); ++i) {
        }
    }

    void touch(engine::TouchPhase phase, float x, float y) {
        engine::Scene* scene = engine::director().getRunningScene();
        if (!scene) return;
        engine::events().dispatchTouch(scene, phase, 0, {x, kDesignHeight - y}, kDesignHeight);
    }

    void swipe(float x1, float y1, float x2, float y2, float seconds) {
        const int n = framesFor(seconds);
        for (int i = 1; i <= n && !ended(); ++i) {
            const float f = static_cast<float>(i) / static_cast<float>(n);
            touch(engine::TouchPhase::Moved, x1 + (x2 - x1) * f, y1 + (y2 - y1) * f);
            frame();
        }
    }

    void scrub(float x, float y, float radius, float seconds) {
        const int n = framesFor(seconds);
        for (int i = 1; i <= n && !ended(); ++i) {
            const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kScrubFramesPerTurn;
            touch(engine::TouchPhase::Moved, x + radius * std::cos(angle), y + radius * std::sin(angle));
            frame();
        }
    }

    void dump() {
        engine::Scene* scene = engine::director().getRunningScene();
        if (!scene) {
            m_trace.write({{"ev", "dump"}, {"scene", nullptr}, {"root", nullptr}});
            return;
        }
        const std::string& name = scene->getName();
        m_trace.write({{"ev", "dump"}, {"scene", name.empty() ? std::string(scene->typeName()) : name},
                       {"root", dumpNode(*scene)}});
    }

    bool fail(const ScriptCommand& cmd, const std::string& message) {
        std::cerr << m_scriptName << ":" << cmd.line << ": " << message << "\n";
        return false;
    }

    bool execute(const ScriptCommand& cmd) {
        const auto& n = cmd.numbers;
        using Kind = ScriptCommand::Kind;
        switch (cmd.kind) {
            case Kind::Wait: frames(framesFor(n[0])); break;
            case Kind::Down: touch(engine::TouchPhase::Began, n[0], n[1]); break;
            case Kind::Move: touch(engine::TouchPhase::Moved, n[0], n[1]); break;
            case Kind::Up: touch(engine::TouchPhase::Ended, n[0], n[1]); break;
            case Kind::Tap:
                touch(engine::TouchPhase::Began, n[0], n[1]);
                if (frame()) touch(engine::TouchPhase::Ended, n[0], n[1]);
                break;
            case Kind::Swipe: swipe(n[0], n[1], n[2], n[3], n[4]); break;
            case Kind::Scrub: scrub(n[0], n[1], n[2], n[3]); break;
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

    Trace m_trace;
    StageTracer m_stageTracer;
    std::string m_scriptName;
    std::shared_ptr<SimulatedHost> m_host;
    ClinicApplication m_app;
};

// Host commands are checked before the game starts, so a bad one stops nothing half-way.
std::optional<ScriptError> checkHostSettings(const std::vector<ScriptCommand>& commands, SimulatedHost scratch) {
    for (const ScriptCommand& cmd : commands)
        if (cmd.kind == ScriptCommand::Kind::Host)
            if (auto error = scratch.set(cmd.text)) return ScriptError{cmd.line, *error};
    return std::nullopt;
}

}  // namespace

int runHeadless(const CommandLine& options) {
    auto host = std::make_shared<SimulatedHost>();
    for (const std::string& setting : options.hostSettings) {
        if (auto error = host->set(setting)) {
            std::cerr << "molar-clinic: --host " << setting << ": " << *error << "\n";
            return 2;
        }
    }

    std::vector<ScriptCommand> commands;
    const std::string scriptName = options.script.value_or("-") == "-" ? "stdin" : *options.script;
    if (options.script) {
        std::ifstream file;
        if (*options.script != "-") {
            file.open(*options.script);
            if (!file) {
                std::cerr << "molar-clinic: cannot read script " << *options.script << "\n";
                return 2;
            }
        }
        ParsedScript parsed = parseScript(*options.script == "-" ? std::cin : file);
        if (auto* error = std::get_if<ScriptError>(&parsed)) {
            std::cerr << scriptName << ":" << error->line << ": " << error->message << "\n";
            return 2;
        }
        commands = std::move(std::get<std::vector<ScriptCommand>>(parsed));
        if (auto error = checkHostSettings(commands, *host)) {
            std::cerr << scriptName << ":" << error->line << ": " << error->message << "\n";
            return 2;
        }
    }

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
    runner.launch(options, host);
    return runner.run(commands);
}

#pragma once
// Runs the game from launch on the fixed 1/60 s clock as fast as it can,
// feeding it script commands and writing what it does to a trace.
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/input/event_dispatcher.h"
#include "engine/math/geometry.h"
#include "game/app/clinic_application.h"
#include "hosts/common/command_line.h"
#include "hosts/common/simulated_host.h"
#include "hosts/headless/script.h"
#include "hosts/monkey/monkey.h"
#include "hosts/headless/trace.h"
#include "hosts/headless/tracing_services.h"

class HeadlessRunner {
public:
    /// traceOut may be null (no trace); scriptName prefixes error messages.
    HeadlessRunner(std::ostream* traceOut, std::string scriptName);
    ~HeadlessRunner();
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;

    /// Plugs the traced services into the engine and launches the game; audio null plays nothing.
    void launch(const CommandLine& options, std::shared_ptr<SimulatedHost> host,
                std::shared_ptr<engine::AudioPlayer> audio = nullptr);
    /// Runs the commands until the script ends or the game quits; returns the exit status.
    int run(const std::vector<ScriptCommand>& commands);
    /// Lets the autoplay player play until it has treated every patient (0) or is stuck (1, with a message).
    int autoplay();
    /// Lets the monkey play (see hosts/monkey/monkey.h): 0 when nothing went wrong, 1 with a message.
    int monkey(const monkey::MonkeyOptions& options);
    /// Carries out one command; false (with a message naming its line) when it cannot.
    bool execute(const ScriptCommand& cmd);
    bool ended() const;
    /// Called after every frame the runner runs (a window shows it and keeps real time).
    void setAfterFrame(std::function<void()> afterFrame) { m_afterFrame = std::move(afterFrame); }
    /// Ends the run after the current frame (the window was closed).
    void stop() { m_stopped = true; }

private:
    bool frame();
    void frames(int count);
    void touch(engine::TouchPhase phase, float x, float y);
    void movesAlong(int frameCount, const std::function<engine::Vec2(int)>& pointAtFrame);
    void dump();
    bool fail(const ScriptCommand& cmd, const std::string& message);

    Trace m_trace;
    StageTracer m_stageTracer;
    std::string m_scriptName;
    std::shared_ptr<SimulatedHost> m_host;
    ClinicApplication m_app;
    std::function<void()> m_afterFrame;
    bool m_stopped = false;
};

/// What a desktop window brings to a run: its host stand-in and sound, what it
/// does after every frame, and its own loop for a run without a script.
struct RunEnvironment {
    std::shared_ptr<SimulatedHost> host;         // null: a plain simulated host
    std::shared_ptr<engine::AudioPlayer> audio;  // null: silence
    std::function<void(HeadlessRunner&)> launched;
    std::function<void()> afterFrame;
    /// Runs instead of an empty script; returns the exit status.
    std::function<int()> interactive;
};

/// The whole headless run for a parsed command line. Exit status: 0 at the end
/// of the script or when the game quits, 2 for a bad command line or script,
/// 1 when a command cannot be carried out.
int runHeadless(const CommandLine& options, const RunEnvironment& environment = {});

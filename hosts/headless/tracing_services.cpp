/*
 * Each traced call becomes one event written to the shared Trace. The audio and host decorators
 * also pass the call on to the inner service and return its answer, so the game hears and sees the
 * same as without them. Analytics and stage events end here, with nothing behind them. The store
 * is not wrapped but watched through an observer.
 */
#include "hosts/headless/tracing_services.h"

#include "engine/nodes/scene.h"

// --- audio ---------------------------------------------------------------------------

void TracingAudioPlayer::music(const char* op) {
    // Pause and resume name no track, so the event takes file and loop from the last play; before
    // any play they are "" and false.
    m_trace.write({{"ev", "music"}, {"op", op}, {"file", m_musicFile}, {"loop", m_musicLoop}});
}

void TracingAudioPlayer::playBackgroundMusic(const std::string& file, bool loop) {
    // Remembered before music("play"), which reads both members; the other way round the event
    // would name the previous track.
    m_musicFile = file;
    m_musicLoop = loop;
    music("play");
    m_inner->playBackgroundMusic(file, loop);
}

void TracingAudioPlayer::pauseBackgroundMusic() {
    music("pause");
    m_inner->pauseBackgroundMusic();
}

void TracingAudioPlayer::resumeBackgroundMusic() {
    music("resume");
    m_inner->resumeBackgroundMusic();
}

void TracingAudioPlayer::setBackgroundMusicVolume(float volume) {
    // The value asked for, as the shortest decimal; what the inner player makes of it shows only
    // through the getter.
    m_trace.write({{"ev", "volume"}, {"channel", "music"}, {"value", traceNumber(volume)}});
    m_inner->setBackgroundMusicVolume(volume);
}

unsigned TracingAudioPlayer::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    // The inner player goes first here, unlike in the other audio calls, because the event needs
    // the id it hands out. A later stop event carries the same id, which pairs the two in the
    // trace.
    const unsigned id = m_inner->playEffect(file, loop, pitch, pan, gain);
    TraceEvent event{{"ev", "sound"}, {"op", "play"}, {"file", file}, {"loop", loop}, {"id", id}};
    // The game always plays effects plainly; anything else is worth seeing.
    if (pitch != 1.0f || pan != 0.0f || gain != 1.0f) {
        // One unusual value brings in all three: pitch 1.5 with the other two plain writes pitch
        // 1.5, pan 0.0 and gain 1.0.
        event["pitch"] = traceNumber(pitch);
        event["pan"] = traceNumber(pan);
        event["gain"] = traceNumber(gain);
    }
    m_trace.write(event);
    return id;
}

void TracingAudioPlayer::stopEffect(unsigned id) {
    m_trace.write({{"ev", "sound"}, {"op", "stop"}, {"id", id}});
    m_inner->stopEffect(id);
}

void TracingAudioPlayer::stopAllEffects() {
    m_trace.write({{"ev", "sound"}, {"op", "stop-all"}});
    m_inner->stopAllEffects();
}

void TracingAudioPlayer::pauseAllEffects() {
    m_trace.write({{"ev", "sound"}, {"op", "pause-all"}});
    m_inner->pauseAllEffects();
}

void TracingAudioPlayer::resumeAllEffects() {
    m_trace.write({{"ev", "sound"}, {"op", "resume-all"}});
    m_inner->resumeAllEffects();
}

void TracingAudioPlayer::setEffectsVolume(float volume) {
    m_trace.write({{"ev", "volume"}, {"channel", "effects"}, {"value", traceNumber(volume)}});
    m_inner->setEffectsVolume(volume);
}

// --- host ------------------------------------------------------------------------------

engine::HostResult TracingHost::call(const engine::HostCall& call) {
    // Called before anything is written, since the event holds the result; events the call itself
    // causes therefore come earlier in the trace.
    const engine::HostResult result = m_inner->call(call);
    TraceEvent args = TraceEvent::array();
    for (const engine::HostArg& arg : call.args) {
        std::visit(
            [&args](const auto& value) {
                // Floats go through traceNumber, so 0.4f is written as 0.4; other argument types
                // keep their own JSON form.
                if constexpr (std::is_same_v<std::decay_t<decltype(value)>, float>) args.push_back(traceNumber(value));
                else args.push_back(value);
            },
            arg);
    }
    TraceEvent event{{"ev", "host"}, {"class", call.className}, {"method", call.method}, {"sig", call.signature},
                     {"args", args}};
    // Null means the host gave no text, which stays distinct from an empty string.
    event["result"] = result.text ? TraceEvent(*result.text) : TraceEvent(nullptr);
    // Written only when the host did not find the method, so its absence means found.
    if (!result.found) event["missing"] = true;
    m_trace.write(event);
    return result;
}

// --- analytics ---------------------------------------------------------------------------

void TracingAnalytics::start() { m_trace.write({{"ev", "analytics"}, {"op", "start"}}); }

void TracingAnalytics::setCurrentScreen(const std::string& screenName, const std::string& screenClass) {
    TraceEvent event{{"ev", "analytics"}, {"op", "screen"}, {"name", screenName}};
    // The game names a screen after its class; a different class would be a fault worth seeing.
    if (screenClass != screenName) event["class"] = screenClass;
    m_trace.write(event);
}

void TracingAnalytics::logEvent(const std::string& name) {
    m_trace.write({{"ev", "analytics"}, {"op", "event"}, {"name", name}});
}

// --- stage and store -----------------------------------------------------------------------

void StageTracer::onSceneRequested(const engine::Scene& scene, bool fade, float duration) {
    const std::string& name = scene.getName();
    // A scene without a name is listed under its type name, so the field is not empty merely
    // because nobody named the scene.
    m_trace.write({{"ev", "scene"},
                   {"name", name.empty() ? std::string(scene.typeName()) : name},
                   {"transition", fade ? "fade" : "none"},
                   {"duration", traceNumber(duration)}});
}

void StageTracer::onEngineOp(const char* op) { m_trace.write({{"ev", "engine"}, {"op", op}}); }

void traceStore(engine::KeyValueStore& store, Trace& trace) {
    // The observer keeps a reference to the trace, so the trace must outlive the store's use of
    // it.
    store.setObserver([&trace](const char* op, const std::string& key, const std::string& value) {
        TraceEvent v = value;
        // The texts "true" and "false" become JSON booleans; other values stay strings, so "1" is
        // written as "1" and not as a number.
        if (value == "true" || value == "false") v = value == "true";
        trace.write({{"ev", "store"}, {"op", op}, {"key", key}, {"value", v}});
    });
}

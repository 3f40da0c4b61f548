/*
 * The classes here stand where the engine expects its own interfaces and share one Trace by
 * reference, so their events land in a single stream in the order they are written. The audio and
 * host classes need a real service to wrap; the analytics and stage classes need only the trace.
 */
#pragma once
// Decorators that put what the game asks of its services into the trace:
// sounds and music, host calls, analytics, the key-value store and the stage.
#include <memory>
#include <string>

#include "engine/audio/audio_player.h"
#include "engine/bridge/analytics.h"
#include "engine/bridge/host_bridge.h"
#include "engine/stage/director.h"
#include "engine/storage/key_value_store.h"
#include "hosts/headless/trace.h"

// Getters pass straight through untraced; calls that change playback or volume are traced.
class TracingAudioPlayer : public engine::AudioPlayer {
public:
    TracingAudioPlayer(std::shared_ptr<engine::AudioPlayer> inner, Trace& trace)
        : m_inner(std::move(inner)), m_trace(trace) {}
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return m_inner->getBackgroundMusicVolume(); }
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return m_inner->getEffectsVolume(); }

private:
    void music(const char* op);
    // Must not be null: it is used without a check, so silence needs a player that does nothing.
    std::shared_ptr<engine::AudioPlayer> m_inner;
    Trace& m_trace;
    // The track and loop flag of the last playBackgroundMusic, kept because later pause and resume
    // events repeat them.
    std::string m_musicFile;
    bool m_musicLoop = false;
};

// Records a host call together with its result, as one event per call.
class TracingHost : public engine::HostBridge {
public:
    TracingHost(std::shared_ptr<engine::HostBridge> inner, Trace& trace) : m_inner(std::move(inner)), m_trace(trace) {}
    engine::HostResult call(const engine::HostCall& call) override;

private:
    std::shared_ptr<engine::HostBridge> m_inner;
    Trace& m_trace;
};

/// The analytics client of a desktop run: it only records.
class TracingAnalytics : public engine::Analytics {
public:
    explicit TracingAnalytics(Trace& trace) : m_trace(trace) {}
    void start() override;
    void setCurrentScreen(const std::string& screenName, const std::string& screenClass) override;
    void logEvent(const std::string& name) override;

private:
    Trace& m_trace;
};

// Only listens: it changes neither the scene nor the transition it is told about.
class StageTracer : public engine::StageObserver {
public:
    explicit StageTracer(Trace& trace) : m_trace(trace) {}
    void onSceneRequested(const engine::Scene& scene, bool fade, float duration) override;
    void onEngineOp(const char* op) override;

private:
    // Not owned, so the trace must live longer; HeadlessRunner declares its Trace before its
    // StageTracer, which destroys the tracer first.
    Trace& m_trace;
};

/// Traces every get and set of the store.
void traceStore(engine::KeyValueStore& store, Trace& trace);

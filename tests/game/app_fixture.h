#pragma once
// A fresh engine with recording services and the game-wide state at its
// start values, for the application shell's tests.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/recording_audio_player.h"
#include "engine/bridge/recording_analytics.h"
#include "engine/bridge/scripted_host.h"
#include "engine/stage/engine.h"
#include "game/app/clinic_application.h"
#include "game/app/game_state.h"
#include "game/app/host_classes.h"

class AppShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::reset();
        resetGameState();
        setFirstSceneFactory({});
        host = std::make_shared<engine::ScriptedHost>();
        audio = std::make_shared<engine::RecordingAudioPlayer>();
        analytics = std::make_shared<engine::RecordingAnalytics>();
        engine::Engine::current().setHost(host);
        engine::Engine::current().setAudio(audio);
        engine::Engine::current().setAnalytics(analytics);
    }
    void TearDown() override { engine::Engine::reset(); }

    /// Gives the ad bridge a method answering a text.
    void answer(const char* method, std::optional<std::string> text) {
        host->defineAnswer(kAdBridgeClass, method, "()Ljava/lang/String;", std::move(text));
    }

    std::shared_ptr<engine::ScriptedHost> host;
    std::shared_ptr<engine::RecordingAudioPlayer> audio;
    std::shared_ptr<engine::RecordingAnalytics> analytics;
};

#pragma once
// Lets the autoplay hear what the game tells its analytics (its end events),
// passing everything on to the real client.
#include <memory>

#include "engine/bridge/analytics.h"
#include "hosts/autoplay/autoplay_player.h"

namespace autoplay {

class AnalyticsTap : public engine::Analytics {
public:
    AnalyticsTap(std::shared_ptr<engine::Analytics> inner, AutoplayPlayer& player)
        : m_inner(std::move(inner)), m_player(player) {}
    void start() override { m_inner->start(); }
    void setCurrentScreen(const std::string& screenName, const std::string& screenClass) override {
        m_inner->setCurrentScreen(screenName, screenClass);
        m_player.screenShown(screenName);
    }
    void logEvent(const std::string& name) override {
        m_inner->logEvent(name);
        m_player.eventLogged(name);
    }

private:
    std::shared_ptr<engine::Analytics> m_inner;
    AutoplayPlayer& m_player;
};

}  // namespace autoplay

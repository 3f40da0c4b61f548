/*
 * Forwards screen changes and events straight to the engine's analytics client, keeping no state
 * here.
 */
#include "game/app/game_analytics.h"

#include "engine/stage/engine.h"

namespace game_analytics {

void setCurrentScreen(const std::string& screenName) { engine::analytics().setCurrentScreen(screenName, screenName); }

void logEvent(const std::string& eventName) { engine::analytics().logEvent(eventName); }

}  // namespace game_analytics

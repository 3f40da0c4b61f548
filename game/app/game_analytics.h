#pragma once
// What the game tells the analytics client: screen names (the screen's name
// is also its class) and events without parameters.
#include <string>

namespace game_analytics {

void setCurrentScreen(const std::string& screenName);
void logEvent(const std::string& eventName);

}  // namespace game_analytics

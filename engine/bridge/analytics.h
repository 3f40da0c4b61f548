#pragma once
// The analytics client: screen names and events without parameters.
#include <string>

namespace engine {

class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void start() {}
    virtual void setCurrentScreen(const std::string& screenName, const std::string& screenClass) = 0;
    virtual void logEvent(const std::string& name) = 0;
};

class NullAnalytics : public Analytics {
public:
    void setCurrentScreen(const std::string&, const std::string&) override {}
    void logEvent(const std::string&) override {}
};

}  // namespace engine

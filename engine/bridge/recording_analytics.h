#pragma once
// An analytics client for tests: keeps what it was told, in order.
#include <string>
#include <vector>

#include "engine/bridge/analytics.h"

namespace engine {

class RecordingAnalytics : public Analytics {
public:
    struct Entry {
        enum class Kind { Start, Screen, Event };
        Kind kind;
        std::string name;        ///< screen name or event name
        std::string screenClass;  ///< Screen only
    };
    void start() override { m_entries.push_back({Entry::Kind::Start, {}, {}}); }
    void setCurrentScreen(const std::string& screenName, const std::string& screenClass) override {
        m_entries.push_back({Entry::Kind::Screen, screenName, screenClass});
    }
    void logEvent(const std::string& name) override { m_entries.push_back({Entry::Kind::Event, name, {}}); }

    const std::vector<Entry>& entries() const { return m_entries; }
    /// The names logged as events, in order.
    std::vector<std::string> events() const { return namesOf(Entry::Kind::Event); }
    /// The screen names set, in order.
    std::vector<std::string> screens() const { return namesOf(Entry::Kind::Screen); }
    bool started() const {
        for (const auto& e : m_entries)
            if (e.kind == Entry::Kind::Start) return true;
        return false;
    }
    void clear() { m_entries.clear(); }

private:
    std::vector<std::string> namesOf(Entry::Kind kind) const {
        std::vector<std::string> out;
        for (const auto& e : m_entries)
            if (e.kind == kind) out.push_back(e.name);
        return out;
    }
    std::vector<Entry> m_entries;
};

}  // namespace engine

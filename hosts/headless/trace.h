#pragma once
// The trace: JSON Lines, one object per observable event, each stamped with
// the game time (seconds since launch, 3 decimals) and the frame number.
#include <ostream>

#include <nlohmann/json.hpp>

using TraceEvent = nlohmann::ordered_json;

class Trace {
public:
    /// No stream: events are dropped.
    explicit Trace(std::ostream* out = nullptr) : m_out(out) {}
    bool enabled() const { return m_out != nullptr; }
    /// Writes {"t":..,"frame":..} followed by the event's own fields.
    void write(const TraceEvent& event);
    void flush();

private:
    std::ostream* m_out;
};

/// A float as the shortest decimal that reads back as the same float
/// (0.4f becomes 0.4, not 0.4000000059604645).
double traceNumber(float value);

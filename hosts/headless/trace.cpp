/*
 * Stamps events with the director's clock and writes them out as JSON lines.
 */
#include "hosts/headless/trace.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/stage/engine.h"

double traceNumber(float value) {
    if (!std::isfinite(value)) return 0.0;
    char text[32];
    // The last byte is held back for the terminator, which to_chars does not write and strtod
    // needs.
    const auto result = std::to_chars(text, text + sizeof text - 1, value);
    *result.ptr = '\0';
    return std::strtod(text, nullptr);
}

void Trace::write(const TraceEvent& event) {
    if (!m_out) return;
    const engine::Director& director = engine::director();
    TraceEvent line;
    line["t"] = std::round(director.time() * 1000.0) / 1000.0;
    line["frame"] = director.frames();
    // Copied after the stamps, so an event's own "t" or "frame" would replace them.
    for (const auto& [key, value] : event.items()) line[key] = value;
    *m_out << line.dump() << '\n';
}

void Trace::flush() {
    if (m_out) m_out->flush();
}

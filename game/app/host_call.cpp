/*
 * Packs class, method, signature and arguments into one request to the engine's host bridge, and
 * reads text answers as a yes/no or an int.
 */
#include "game/app/host_call.h"

#include <climits>
#include <cstdlib>

#include "engine/stage/engine.h"

void callHostVoid(const char* className, const char* method, const char* signature,
                  std::vector<engine::HostArg> args) {
    engine::host().call({className, method, signature, std::move(args)});
}

std::optional<std::string> callHostText(const char* className, const char* method, const char* signature) {
    const engine::HostResult result = engine::host().call({className, method, signature, {}});
    if (!result.found) return std::nullopt;
    return result.text;
}

// The optional is tested before it is dereferenced, so a failed look-up counts as no.
bool isYes(const std::optional<std::string>& text) { return text && *text == "YES"; }

int parseLeadingInt(const std::string& text) {
    // Parsing stops at the first non-digit: "120px" gives 120, "px" gives 0 and "-5" gives -5.
    const long value = std::strtol(text.c_str(), nullptr, 10);
    // Out-of-range numbers saturate like strtol does, within int.
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

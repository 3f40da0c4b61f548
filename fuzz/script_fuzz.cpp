// The headless runner's script parser: any text either parses into commands
// the runner can carry out or names a bad line; nothing else may happen.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "hosts/headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const ParsedScript parsed = parseScript(in);
    if (const auto* error = std::get_if<ScriptError>(&parsed)) {
        if (error->line < 1 || error->message.empty()) std::abort();
        return 0;
    }
    // What parses is something the game can mean: finite numbers on the screen, at most a day long.
    for (const ScriptCommand& cmd : std::get<std::vector<ScriptCommand>>(parsed))
        for (float n : cmd.numbers)
            if (!std::isfinite(n) || n < 0 || n > 86400) std::abort();
    return 0;
}

/*
 * Turns the argument list into a CommandLine or the first error found, without printing or
 * exiting. One pass handles flags directly and lets value options consume the following argument;
 * number options go through strict parsers that refuse leftover text. Rules about combinations are
 * checked after the pass, so the order of options does not affect them. When an option is repeated
 * the last value stands, except for --host, whose values pile up in order.
 */
#include "hosts/common/command_line.h"

#include <charconv>

const char* const kUsage =
    "usage: molar-clinic [--headless] [--script FILE|-] [--trace FILE|-] [--data-dir DIR]\n"
    "                    [--assets DIR] [--seed N] [--host KEY=VALUE]... [--autoplay]\n"
    "                    [--monkey SEED [--events N] [--guided]]   (headless only)\n"
    "                    [--phone-host] [--speed N] [--last-frame FILE]   (window only)\n";

namespace {

// Accepts digits only and the whole text: "12x" stops before the end, while "-1", "+1" and " 1"
// fail at the first character. A value too large for Number is refused instead of wrapping, so
// 4294967296 fails where unsigned has 32 bits.
template <typename Number = unsigned>
std::optional<Number> parseUnsigned(const std::string& text) {
    Number value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

// A speed is a positive number of at most 100 (a hundred game seconds a second is already a blur).
std::optional<double> parseSpeed(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Written as a negated range because from_chars accepts "nan", which fails both comparisons
    // and so is refused here. "1e2" is read as 100 and passes.
    if (ec != std::errc() || ptr != end || text.empty() || !(value > 0 && value <= 100)) return std::nullopt;
    return value;
}

}  // namespace

// `args` must leave out the program's name, which would be refused as an unknown option.
std::variant<CommandLine, CommandLineError> parseCommandLine(const std::vector<std::string>& args) {
    CommandLine out;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--headless") {
            out.headless = true;
            continue;
        }
        if (arg == "--autoplay") {
            out.autoplay = true;
            continue;
        }
        if (arg == "--guided") {
            out.monkeyGuided = true;
            continue;
        }
        if (arg == "--phone-host") {
            out.phoneHost = true;
            continue;
        }
        // Parsing goes on after --help, so a bad option later in the list still gives an error.
        if (arg == "--help" || arg == "-h") {
            out.help = true;
            continue;
        }
        // An option added to this list needs its own branch below, because the last branch treats
        // whatever is left as --seed.
        const bool takesValue = arg == "--script" || arg == "--trace" || arg == "--data-dir" || arg == "--assets" ||
                                arg == "--seed" || arg == "--host" || arg == "--last-frame" || arg == "--speed" ||
                                arg == "--monkey" || arg == "--events";
        if (!takesValue) return CommandLineError{"unknown option \"" + arg + "\""};
        if (i + 1 >= args.size()) return CommandLineError{arg + " needs a value"};
        // The value is taken as it stands, even if it looks like an option: "--script --headless"
        // names a script "--headless" and leaves headless off.
        const std::string& value = args[++i];
        if (arg == "--script") out.script = value;
        else if (arg == "--trace") out.trace = value;
        else if (arg == "--data-dir") out.dataDir = value;
        else if (arg == "--assets") out.assets = value;
        else if (arg == "--host") out.hostSettings.push_back(value);
        else if (arg == "--last-frame") out.lastFrame = value;
        else if (arg == "--monkey") {
            if (auto seed = parseUnsigned(value)) out.monkeySeed = *seed;
            else return CommandLineError{"--monkey needs a seed, a non-negative integer, not \"" + value + "\""};
        } else if (arg == "--events") {
            // Read as 64 bits, so event counts may exceed the range of a seed. Zero is refused.
            if (auto n = parseUnsigned<uint64_t>(value); n && *n > 0) out.monkeyEvents = *n;
            else return CommandLineError{"--events needs a positive integer, not \"" + value + "\""};
        } else if (arg == "--speed") {
            const auto speed = parseSpeed(value);
            if (!speed) return CommandLineError{"--speed needs a number above 0 and at most 100, not \"" + value + "\""};
            out.speed = *speed;
        } else if (auto seed = parseUnsigned(value)) out.seed = *seed;
        else return CommandLineError{"--seed needs a non-negative integer, not \"" + value + "\""};
    }
    // Tests whether a seed was given, not its value, so "--monkey 0" counts as a monkey run.
    if (out.monkeySeed) {
        if (!out.headless) return CommandLineError{"--monkey runs headless: add --headless"};
        if (out.script || out.autoplay) return CommandLineError{"--monkey plays by itself and takes no --script or --autoplay"};
    } else if (out.monkeyEvents || out.monkeyGuided) {
        return CommandLineError{"--events and --guided go with --monkey SEED"};
    }
    if (out.autoplay && out.script) return CommandLineError{"--autoplay plays by itself and takes no --script"};
    return out;
}

#pragma once
// The molar-clinic command line:
//   molar-clinic [--headless] [--script FILE|-] [--trace FILE|-] [--data-dir DIR]
//                [--assets DIR] [--seed N] [--host KEY=VALUE]... [--autoplay]
//                [--monkey SEED [--events N] [--guided]]
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct CommandLine {
    bool headless = false;
    bool help = false;
    /// The autoplay player plays the game instead of a script.
    bool autoplay = false;
    /// The monkey plays seeded random input (see hosts/monkey/monkey.h).
    std::optional<unsigned> monkeySeed;
    std::optional<uint64_t> monkeyEvents;
    bool monkeyGuided = false;
    /// "-" reads the script from standard input.
    std::optional<std::string> script;
    /// "-" writes the trace to standard output.
    std::optional<std::string> trace;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> assets;
    std::optional<unsigned> seed;
    /// KEY=VALUE settings of the simulated host, in order.
    std::vector<std::string> hostSettings;
    /// Window only: act out a phone host's ads, pages and dialogs (--phone-host) instead of
    /// answering as a phone without advertising.
    bool phoneHost = false;
    /// Window only: game time runs this many times as fast as real time (--speed N; headless ignores it).
    double speed = 1.0;
    /// Window only: where to write the last frame shown, as PNG, when the window closes.
    std::optional<std::filesystem::path> lastFrame;
};

struct CommandLineError {
    std::string message;
};

std::variant<CommandLine, CommandLineError> parseCommandLine(const std::vector<std::string>& args);

extern const char* const kUsage;

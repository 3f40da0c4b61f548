#pragma once
// What the host tests share to run the game and read back what it did: the
// molar-clinic program started with arguments and a script, or the headless
// runner in-process, and its trace as JSON events, one a line.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <istream>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "hosts/headless/headless_runner.h"

namespace host_tests {

using Trace = std::vector<nlohmann::json>;

/// temp/<prefix><name of the running test>-<process id>: each test a folder of its
/// own, also when another checkout runs the same test at the same time.
inline std::filesystem::path testFolder(const std::string& prefix) {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');  // parameterised tests
    return std::filesystem::temp_directory_path() / (prefix + name + "-" + std::to_string(::getpid()));
}

/// A fresh, empty testFolder for the life of a fixture.
struct ScratchFolder {
    explicit ScratchFolder(const std::string& prefix) : path(testFolder(prefix)) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::filesystem::path path;
};

/// The path in single quotes, for a shell command.
inline std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

/// Runs a shell command: its exit status, or -1 where it did not exit by itself.
inline int exitStatus(const std::string& command) {
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

/// The whole file as text (empty where it cannot be read).
inline std::string slurp(const std::filesystem::path& file) {
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

/// Every line of a trace as a JSON event.
inline Trace parseTrace(std::istream& lines) {
    Trace out;
    for (std::string line; std::getline(lines, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

inline Trace parseTrace(const std::string& text) {
    std::istringstream lines(text);
    return parseTrace(lines);
}

/// Index of the first event at or after `from` with this ev whose `key` is `value`, or -1.
inline int findEvent(const Trace& trace, int from, const std::string& ev, const std::string& key,
                     const std::string& value) {
    for (size_t i = static_cast<size_t>(std::max(from, 0)); i < trace.size(); ++i) {
        const nlohmann::json& event = trace[i];
        if (event.contains("ev") && event["ev"] == ev && event.contains(key) && event[key] == value)
            return static_cast<int>(i);
    }
    return -1;
}

/// How a run of the program ended.
struct Outcome {
    int status = -1;
    Trace trace;         ///< what it wrote on standard output, one event a line
    std::string errors;  ///< what it wrote on standard error
};

/// Runs `molar-clinic --headless` with its data folder in `dir`/data and `args`;
/// `script` (where given) comes on standard input, otherwise /dev/null does.
/// Standard output is read back as the trace, so pass `--trace -` to get one.
inline Outcome runClinic(const std::filesystem::path& dir, const std::string& args,
                         const std::optional<std::string>& script = std::nullopt) {
    std::filesystem::path input = "/dev/null";
    if (script) {
        input = dir / "in.script";
        std::ofstream(input) << *script;
    }
    const std::string command = quoted(MMC_CLINIC_BINARY) + " --headless --data-dir " + quoted(dir / "data") + " " +
                                args + " < " + quoted(input) + " > " + quoted(dir / "out.jsonl") + " 2> " +
                                quoted(dir / "err.txt");
    Outcome out;
    out.status = exitStatus(command);
    std::ifstream traceFile(dir / "out.jsonl");
    out.trace = parseTrace(traceFile);
    out.errors = slurp(dir / "err.txt");
    return out;
}

/// Parses the script text and has the in-process runner play it: the runner's exit status.
inline int runScript(HeadlessRunner& runner, const std::string& script) {
    std::istringstream in(script);
    auto parsed = parseScript(in);
    return runner.run(std::get<std::vector<ScriptCommand>>(parsed));
}

}  // namespace host_tests

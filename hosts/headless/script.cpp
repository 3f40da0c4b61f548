#include "hosts/headless/script.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace {

struct Grammar {
    const char* word;
    ScriptCommand::Kind kind;
    /// Number arguments, or -1 for one text argument.
    int numbers;
    const char* usage;
};

constexpr Grammar kGrammar[] = {
    {"wait", ScriptCommand::Kind::Wait, 1, "wait S"},
    {"down", ScriptCommand::Kind::Down, 2, "down X Y"},
    {"move", ScriptCommand::Kind::Move, 2, "move X Y"},
    {"up", ScriptCommand::Kind::Up, 2, "up X Y"},
    {"tap", ScriptCommand::Kind::Tap, 2, "tap X Y"},
    {"swipe", ScriptCommand::Kind::Swipe, 5, "swipe X1 Y1 X2 Y2 S"},
    {"scrub", ScriptCommand::Kind::Scrub, 4, "scrub X Y R S"},
    {"background", ScriptCommand::Kind::Background, 0, "background"},
    {"foreground", ScriptCommand::Kind::Foreground, 0, "foreground"},
    {"dump", ScriptCommand::Kind::Dump, 0, "dump"},
    {"host", ScriptCommand::Kind::Host, -1, "host KEY=VALUE"},
    {"screenshot", ScriptCommand::Kind::Screenshot, -1, "screenshot FILE"},
};

bool parseNumber(const std::string& word, float& out) {
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

bool hasDuration(ScriptCommand::Kind kind) {
    return kind == ScriptCommand::Kind::Wait || kind == ScriptCommand::Kind::Swipe ||
           kind == ScriptCommand::Kind::Scrub;
}

// Parses one line that has at least one word; returns an error message or an empty string.
std::string parseCommand(const std::vector<std::string>& words, ScriptCommand& cmd) {
    const std::string& verb = words[0];
    const size_t argc = words.size() - 1;
    if (verb == "key") {
        if (argc != 1 || words[1] != "back") return "usage: key back";
        cmd.kind = ScriptCommand::Kind::KeyBack;
        return {};
    }
    for (const Grammar& g : kGrammar) {
        if (verb != g.word) continue;
        cmd.kind = g.kind;
        if (g.numbers < 0) {
            if (argc != 1) return std::string("usage: ") + g.usage;
            cmd.text = words[1];
            if (g.kind == ScriptCommand::Kind::Host && cmd.text.find('=') == std::string::npos)
                return "usage: host KEY=VALUE";
            return {};
        }
        if (argc != static_cast<size_t>(g.numbers)) return std::string("usage: ") + g.usage;
        for (size_t i = 1; i <= argc; ++i) {
            float value = 0;
            if (!parseNumber(words[i], value)) return "\"" + words[i] + "\" is not a number (" + g.usage + ")";
            cmd.numbers.push_back(value);
        }
        if (hasDuration(g.kind) && cmd.numbers.back() < 0) return "a duration cannot be negative";
        return {};
    }
    return "unknown command \"" + verb + "\"";
}

}  // namespace

ParsedScript parseScript(std::istream& in) {
    std::vector<ScriptCommand> commands;
    std::string text;
    int lineNumber = 0;
    while (std::getline(in, text)) {
        ++lineNumber;
        if (const auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
        std::istringstream line(text);
        std::vector<std::string> words;
        for (std::string word; line >> word;) words.push_back(word);
        if (words.empty()) continue;
        ScriptCommand cmd{ScriptCommand::Kind::Wait, lineNumber, {}, {}};
        if (std::string error = parseCommand(words, cmd); !error.empty()) return ScriptError{lineNumber, error};
        commands.push_back(std::move(cmd));
    }
    return commands;
}

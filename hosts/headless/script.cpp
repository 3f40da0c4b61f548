#include "hosts/headless/script.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <sstream>

namespace {

struct Grammar {
    const char* word;
    ScriptCommand::Kind kind;
    /// What each number argument is: x and y a point on the screen, r a radius, t a duration;
    /// "-" for one text argument.
    const char* numbers;
    const char* usage;
};

constexpr Grammar kGrammar[] = {
    {"wait", ScriptCommand::Kind::Wait, "t", "wait S"},
    {"down", ScriptCommand::Kind::Down, "xy", "down X Y"},
    {"move", ScriptCommand::Kind::Move, "xy", "move X Y"},
    {"up", ScriptCommand::Kind::Up, "xy", "up X Y"},
    {"tap", ScriptCommand::Kind::Tap, "xy", "tap X Y"},
    {"swipe", ScriptCommand::Kind::Swipe, "xyxyt", "swipe X1 Y1 X2 Y2 S"},
    {"scrub", ScriptCommand::Kind::Scrub, "xyrt", "scrub X Y R S"},
    {"background", ScriptCommand::Kind::Background, "", "background"},
    {"foreground", ScriptCommand::Kind::Foreground, "", "foreground"},
    {"dump", ScriptCommand::Kind::Dump, "", "dump"},
    {"host", ScriptCommand::Kind::Host, "-", "host KEY=VALUE"},
    {"screenshot", ScriptCommand::Kind::Screenshot, "-", "screenshot FILE"},
};

// The screen in design units; a finger cannot touch outside it.
constexpr float kScreenWidth = 768.0f;
constexpr float kScreenHeight = 1024.0f;
// Longer than any run could mean; far longer would overflow the frame count.
constexpr float kLongestDuration = 24.0f * 60.0f * 60.0f;

bool parseNumber(const std::string& word, float& out) {
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// What the game cannot mean: a point off the screen, a scrub circle leaving it, a negative
// or over-long duration. Returns an error message or an empty string.
std::string checkRanges(const char* roles, const std::vector<float>& n, const std::vector<std::string>& words) {
    for (size_t i = 0; roles[i]; ++i) {
        const float v = n[i];
        const std::string& word = words[i + 1];
        switch (roles[i]) {
            case 'x':
                if (v < 0 || v > kScreenWidth) return "x " + word + " is off the screen (0 to 768)";
                break;
            case 'y':
                if (v < 0 || v > kScreenHeight) return "y " + word + " is off the screen (0 to 1024)";
                break;
            case 'r':
                if (v < 0) return "a radius cannot be negative";
                if (n[0] - v < 0 || n[0] + v > kScreenWidth || n[1] - v < 0 || n[1] + v > kScreenHeight)
                    return "a circle of radius " + word + " leaves the screen";
                break;
            case 't':
                if (v < 0) return "a duration cannot be negative";
                if (v > kLongestDuration) return "a duration of " + word + " s is over 24 h of game time";
                break;
        }
    }
    return {};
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
        if (g.numbers[0] == '-') {
            if (argc != 1) return std::string("usage: ") + g.usage;
            cmd.text = words[1];
            if (g.kind == ScriptCommand::Kind::Host && cmd.text.find('=') == std::string::npos)
                return "usage: host KEY=VALUE";
            return {};
        }
        if (argc != std::strlen(g.numbers)) return std::string("usage: ") + g.usage;
        for (size_t i = 1; i <= argc; ++i) {
            float value = 0;
            if (!parseNumber(words[i], value)) return "\"" + words[i] + "\" is not a number (" + g.usage + ")";
            cmd.numbers.push_back(value);
        }
        if (std::string error = checkRanges(g.numbers, cmd.numbers, words); !error.empty())
            return error + " (" + g.usage + ")";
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

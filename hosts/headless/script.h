#pragma once
// The headless runner's script: one command a line, '#' starts a comment.
// Coordinates are design units with the origin at the bottom left; times are
// seconds of game time.
#include <istream>
#include <string>
#include <variant>
#include <vector>

struct ScriptCommand {
    enum class Kind { Wait, Down, Move, Up, Tap, Swipe, Scrub, KeyBack, Background, Foreground, Host, Dump, Screenshot };
    Kind kind;
    int line = 0;
    /// The numbers in the order written (wait: S; down/move/up/tap: X Y;
    /// swipe: X1 Y1 X2 Y2 S; scrub: X Y R S).
    std::vector<float> numbers;
    /// host: KEY=VALUE; screenshot: the file.
    std::string text;
};

struct ScriptError {
    int line = 0;
    std::string message;
};

using ParsedScript = std::variant<std::vector<ScriptCommand>, ScriptError>;

ParsedScript parseScript(std::istream& in);

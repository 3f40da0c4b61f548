#pragma once
// Finding the asset names a source file uses, and matching them against the manifest.
#include <cctype>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace asset_tests {

/// String literals in C++ source text that name an asset file (.png, .mp3, .wav, .plist, .otf).
/// Pieces of names joined at run time (".png", "_1.png") cannot be checked alone and are
/// skipped: a name counts when it starts with a letter or a digit.
inline std::vector<std::string> assetLiterals(const std::string& source) {
    static const std::regex literal(R"rx("((?:[^"\\\n]|\\.)*)")rx");
    static const std::regex asset(R"(.*\.(png|mp3|wav|ogg|plist|otf|ttf)$)", std::regex::icase);
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(source.begin(), source.end(), literal); it != std::sregex_iterator(); ++it) {
        const std::string s = (*it)[1];
        if (!s.empty() && std::isalnum(static_cast<unsigned char>(s[0])) && std::regex_match(s, asset)) out.push_back(s);
    }
    return out;
}

inline bool isSoundName(const std::string& name) {
    const auto dot = name.rfind('.');
    const std::string ext = dot == std::string::npos ? "" : name.substr(dot);
    return ext == ".mp3" || ext == ".wav" || ext == ".ogg";
}

/// Sounds are found by stem: a request for "X.mp3" is met by "X.mp3", "X.ogg" or "X.wav".
inline std::string soundStem(const std::string& name) { return name.substr(0, name.rfind('.')); }

/// A printf-style name ("p1_panel_tool_%d.png") as a pattern over file names.
inline std::regex formatPattern(const std::string& format) {
    std::string re;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '%' && i + 1 < format.size()) {
            size_t j = i + 1;
            while (j < format.size() && (std::isdigit(static_cast<unsigned char>(format[j])) || format[j] == '.')) ++j;
            const char conv = j < format.size() ? format[j] : '\0';
            if (conv == '%') re += "%";
            else if (conv == 'd' || conv == 'i' || conv == 'u') re += "[0-9]+";
            else re += ".+";
            i = j;
        } else if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) {
            re += '\\';
            re += c;
        } else {
            re += c;
        }
    }
    return std::regex(re);
}

/// Whether the manifest covers a name used by the game: an exact name, a sound by stem, or
/// for a format, at least one manifest name of that pattern.
inline bool covered(const std::string& used, const std::set<std::string>& manifestNames) {
    const bool sound = isSoundName(used);
    auto candidates = [&](const std::string& m) { return sound ? isSoundName(m) : !isSoundName(m); };
    if (used.find('%') != std::string::npos) {
        const std::regex pattern = formatPattern(sound ? soundStem(used) : used);
        for (const auto& m : manifestNames)
            if (candidates(m) && std::regex_match(sound ? soundStem(m) : m, pattern)) return true;
        return false;
    }
    if (!sound) return manifestNames.count(used) != 0;
    for (const auto& m : manifestNames)
        if (isSoundName(m) && soundStem(m) == soundStem(used)) return true;
    return false;
}

}  // namespace asset_tests

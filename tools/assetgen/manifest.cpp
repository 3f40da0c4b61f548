/*
 * Turns text lines into asset entries, one for each number combination of a line's ranges, and
 * reads their parameters back as typed values. loadManifestDir takes the .txt files in sorted
 * order and hands each to parseManifestFile, which passes the text and the file's stem to
 * parseManifestText. There a line is stripped of its comment, tokenized, merged over the @set
 * defaults gathered so far, checked and expanded. The Entry accessors convert parameter text on
 * request, so a malformed number or colour surfaces when it is asked for, not while parsing.
 */
#include "tools/assetgen/manifest.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace assetgen {
namespace {

// The unsigned char parameter matters: std::tolower is undefined for most negative values, which a
// plain char can hold for bytes above 127.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::vector<std::string> tokenize(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    // any records that a token has begun, even an empty one: a bare pair of quotes gives an empty
    // token, while a run of blanks gives none.
    bool quoted = false, any = false;
    for (char c : line) {
        // Quotes are dropped and may open inside a token, so text="a b" becomes the single token
        // text=a b.
        if (c == '"') { quoted = !quoted; any = true; continue; }
        if (!quoted && (c == ' ' || c == '\t')) {
            if (any) out.push_back(cur);
            cur.clear();
            any = false;
            continue;
        }
        cur += c;
        any = true;
    }
    if (quoted) throw std::runtime_error("unclosed quote");
    if (any) out.push_back(cur);
    return out;
}

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that contains the search text
    // is not expanded again. The search text must not be empty, or the loop would not end.
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
    return s;
}

struct Range {
    size_t pos, len;
    int first, last;
};

// Positions refer to the unexpanded name: "germ_{1..5}_{1..4}.png" gives position 5, length 6 and
// 1 to 5, then position 12, length 6 and 1 to 4. Leading zeros are lost in the conversion, and a
// range with equal ends is valid and holds one number.
std::vector<Range> findRanges(const std::string& name) {
    static const std::regex re(R"(\{(\d+)\.\.(\d+)\})");
    std::vector<Range> out;
    for (auto it = std::sregex_iterator(name.begin(), name.end(), re); it != std::sregex_iterator(); ++it) {
        const auto& m = *it;
        out.push_back({static_cast<size_t>(m.position(0)), static_cast<size_t>(m.length(0)), std::stoi(m[1]), std::stoi(m[2])});
    }
    if (out.size() > 2) throw std::runtime_error("at most two ranges in a name");
    for (const auto& r : out)
        if (r.last < r.first) throw std::runtime_error("empty range");
    return out;
}

// A value without '|' serves every position. Otherwise position is the 0-based place in the first
// range: "a|b|c" at 1 gives "b", and at 3 it throws. Surplus items are ignored.
std::string pickAlternative(const std::string& value, int position) {
    if (value.find('|') == std::string::npos) return value;
    std::vector<std::string> items;
    std::stringstream ss(value);
    for (std::string item; std::getline(ss, item, '|');) items.push_back(item);
    if (position < 0 || position >= static_cast<int>(items.size()))
        throw std::runtime_error("too few alternatives in \"" + value + "\"");
    return items[static_cast<size_t>(position)];
}

}  // namespace

// The text from the last dot decides, in any letter case, so this also works on a name whose
// ranges, dots included, are still unexpanded.
AssetType typeOfName(const std::string& name) {
    const auto ext = lower(std::filesystem::path(name).extension().string());
    if (ext == ".png") return AssetType::Image;
    if (ext == ".wav" || ext == ".ogg" || ext == ".mp3") return AssetType::Sound;
    if (ext == ".plist") return AssetType::Particle;
    if (ext == ".otf" || ext == ".ttf") return AssetType::Font;
    return AssetType::Other;
}

AssetType Entry::type() const { return typeOfName(name); }

std::string Entry::str(const std::string& key, const std::string& fallback) const {
    auto it = params.find(key);
    return it == params.end() ? fallback : it->second;
}

double Entry::num(const std::string& key, double fallback) const {
    auto it = params.find(key);
    if (it == params.end()) return fallback;
    try {
        return std::stod(it->second);
    } catch (const std::exception&) {
        throw std::runtime_error(name + ": " + key + "=" + it->second + " is not a number");
    }
}

std::vector<double> Entry::numbers(const std::string& key) const {
    std::vector<double> out;
    std::stringstream ss(str(key));
    for (std::string item; std::getline(ss, item, ',');) {
        try {
            out.push_back(std::stod(item));
        } catch (const std::exception&) {
            throw std::runtime_error(name + ": " + key + " holds \"" + item + "\", not a number");
        }
    }
    return out;
}

// One number fills both halves, so "5" gives 5 and 5; more than two numbers throw. The fallback
// stands in for a missing key, not for a bad value.
std::pair<double, double> Entry::pair(const std::string& key, std::pair<double, double> fallback) const {
    if (!has(key)) return fallback;
    const auto v = numbers(key);
    if (v.size() == 1) return {v[0], v[0]};
    if (v.size() != 2) throw std::runtime_error(name + ": " + key + " needs two numbers");
    return {v[0], v[1]};
}

Rgba Entry::colour(const std::string& key, Rgba fallback) const {
    if (!has(key)) return fallback;
    try {
        return parseColour(str(key));
    } catch (const std::exception& ex) {
        throw std::runtime_error(name + ": " + key + ": " + ex.what());
    }
}

bool Entry::flag(const std::string& key) const {
    const auto v = str(key, "0");
    return v == "1" || v == "yes" || v == "true";
}

Rgba parseColour(const std::string& text) {
    // The length check comes first so that the fixed offsets used below exist.
    if (text.size() != 7 && text.size() != 9) throw std::runtime_error("colour \"" + text + "\" is not #rrggbb[aa]");
    if (text[0] != '#') throw std::runtime_error("colour \"" + text + "\" must start with #");
    // Two hex digits are scaled to 0..1: "#ff8000" gives 1, 128/255 (about 0.5), 0 and, having no
    // alpha digits, alpha 1.
    auto byte = [&](size_t at) { return std::stoi(text.substr(at, 2), nullptr, 16) / 255.0; };
    return {byte(1), byte(3), byte(5), text.size() == 9 ? byte(7) : 1.0};
}

std::vector<Entry> parseManifestText(const std::string& text, const std::string& fileLabel) {
    std::vector<Entry> out;
    // Defaults live for one call, so settings do not carry over from one manifest file into the
    // next.
    std::map<std::string, std::string> defaults;
    std::istringstream in(text);
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        try {
            // A '#' at the line start or after a blank starts a comment; colours ("=#rrggbb") do not.
            for (size_t h = line.find('#'); h != std::string::npos; h = line.find('#', h + 1)) {
                if (h == 0 || line[h - 1] == ' ' || line[h - 1] == '\t') {
                    line.erase(h);
                    break;
                }
            }
            auto tokens = tokenize(line);
            if (tokens.empty()) continue;
            if (tokens[0] == "@set") {
                for (size_t t = 1; t < tokens.size(); ++t) {
                    const auto eq = tokens[t].find('=');
                    if (eq == std::string::npos) throw std::runtime_error("@set needs key=value");
                    // Splitting at the first '=' lets a value contain further ones, and a repeated
                    // key replaces the earlier default.
                    defaults[tokens[t].substr(0, eq)] = tokens[t].substr(eq + 1);
                }
                continue;
            }
            if (tokens[0] == "@clear") {
                defaults.clear();
                continue;
            }
            Entry proto;
            proto.name = tokens[0];
            proto.file = fileLabel;
            proto.line = lineNo;
            std::vector<std::string> positional;
            // Starts from a copy, so the line's own keys override the defaults for this line
            // alone.
            std::map<std::string, std::string> params = defaults;
            for (size_t t = 1; t < tokens.size(); ++t) {
                const auto eq = tokens[t].find('=');
                if (eq == std::string::npos) positional.push_back(tokens[t]);
                else params[tokens[t].substr(0, eq)] = tokens[t].substr(eq + 1);
            }
            const auto type = typeOfName(proto.name);
            // Index of the kind among the tokens without '=': 1 after an image's size, 0 for the
            // other types.
            size_t next = 0;
            if (type == AssetType::Image) {
                static const std::regex size(R"((\d+)x(\d+))");
                std::smatch m;
                if (positional.empty() || !std::regex_match(positional[0], m, size))
                    throw std::runtime_error("an image needs a size WxH after its name");
                proto.width = std::stoi(m[1]);
                proto.height = std::stoi(m[2]);
                // Keeps both sides within 1..4096 before a canvas is made from them. Digits too
                // long for an int already throw in stoi and are reported with the line.
                if (proto.width <= 0 || proto.height <= 0 || proto.width > 4096 || proto.height > 4096)
                    throw std::runtime_error("image size out of range");
                next = 1;
            } else if (type == AssetType::Other) {
                throw std::runtime_error("unknown asset type of \"" + proto.name + "\"");
            }
            if (positional.size() != next + 1) throw std::runtime_error("expected exactly one kind");
            proto.kind = positional[next];

            const auto ranges = findRanges(proto.name);
            // Both ends are included, so {1..5} counts 5. A missing range counts 1, which lets the
            // two loops below handle plain names too.
            const int count0 = ranges.empty() ? 1 : ranges[0].last - ranges[0].first + 1;
            const int count1 = ranges.size() < 2 ? 1 : ranges[1].last - ranges[1].first + 1;
            for (int a = 0; a < count0; ++a) {
                for (int b = 0; b < count1; ++b) {
                    Entry e = proto;
                    // Entries that differ only in the second number share an index, because
                    // alternatives follow the first range.
                    e.index = a;
                    std::string i = ranges.empty() ? "" : std::to_string(ranges[0].first + a);
                    std::string j = ranges.size() < 2 ? "" : std::to_string(ranges[1].first + b);
                    if (!ranges.empty()) {
                        // Replace from the back so earlier positions stay valid.
                        if (ranges.size() == 2) e.name.replace(ranges[1].pos, ranges[1].len, j);
                        e.name.replace(ranges[0].pos, ranges[0].len, i);
                    }
                    e.params.clear();
                    for (const auto& [k, v] : params) {
                        // params stays raw, so each expansion starts afresh. The alternative is
                        // picked before the numbers go in, so an item may itself hold "{i}": with
                        // "x{i}|y{i}" and the range {3..4}, the second entry gets "y4".
                        std::string value = pickAlternative(v, a);
                        if (!i.empty()) value = replaceAll(value, "{i}", i);
                        if (!j.empty()) value = replaceAll(value, "{j}", j);
                        e.params[k] = value;
                    }
                    out.push_back(std::move(e));
                }
            }
        } catch (const std::exception& ex) {
            throw std::runtime_error(fileLabel + ":" + std::to_string(lineNo) + ": " + ex.what());
        }
    }
    return out;
}

std::vector<Entry> parseManifestFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::stringstream ss;
    ss << in.rdbuf();
    // The stem becomes Entry::file, which prefixes error messages and names the groups of the
    // contact sheet.
    return parseManifestText(ss.str(), path.stem().string());
}

std::vector<std::filesystem::path> manifestFiles(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    for (const auto& de : std::filesystem::directory_iterator(dir))
        if (de.is_regular_file() && de.path().extension() == ".txt") files.push_back(de.path());
    // Directory iteration order is unspecified; sorting keeps the entry order, and with it the
    // contact sheet, the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

// Names are not compared across files here; generate does that, while renderPreview lets the last
// entry of a name win.
std::vector<Entry> loadManifestDir(const std::filesystem::path& dir) {
    std::vector<Entry> all;
    for (const auto& f : manifestFiles(dir)) {
        auto fileEntries = parseManifestFile(f);
        all.insert(all.end(), std::make_move_iterator(fileEntries.begin()), std::make_move_iterator(fileEntries.end()));
    }
    return all;
}

}  // namespace assetgen

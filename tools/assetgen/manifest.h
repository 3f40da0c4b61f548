#pragma once
// The asset manifest: one line per asset (or per numbered family of assets).
//
//   # comment
//   @set key=value ...                       defaults for the following lines of the file
//   name.png  WxH  kind  key=value ...       an image of W x H pixels drawn by `kind`
//   name.wav  kind  key=value ...            a generated sound
//   name.plist  kind  key=value ...          a particle definition
//   "name with spaces.otf"  kind ...         a font (not generated)
//
// A name may hold up to two ranges, "germ_{1..5}_{1..4}.png"; in values "{i}" and "{j}"
// stand for the current numbers, and a value "a|b|c" picks the item of the first range's
// position. Tokens are split at blanks; double quotes keep blanks inside one token.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace assetgen {

enum class AssetType { Image, Sound, Particle, Font, Other };

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

struct Entry {
    std::string name;
    std::string kind;
    int width = 0;
    int height = 0;
    std::map<std::string, std::string> params;
    std::string file;  // manifest file it came from (stem, e.g. "patient1")
    int line = 0;
    int index = 0;  // position in the first range of its line (0-based), 0 otherwise

    AssetType type() const;
    bool has(const std::string& key) const { return params.count(key) != 0; }
    std::string str(const std::string& key, const std::string& fallback = "") const;
    double num(const std::string& key, double fallback = 0) const;
    int integer(const std::string& key, int fallback = 0) const { return static_cast<int>(num(key, fallback)); }
    /// "x,y" (or one number for both).
    std::pair<double, double> pair(const std::string& key, std::pair<double, double> fallback = {0, 0}) const;
    /// "#rrggbb" or "#rrggbbaa".
    Rgba colour(const std::string& key, Rgba fallback = {}) const;
    /// Comma-separated numbers.
    std::vector<double> numbers(const std::string& key) const;
    bool flag(const std::string& key) const;
};

AssetType typeOfName(const std::string& name);

/// Parses one manifest file; throws std::runtime_error naming the file and line on a bad line.
std::vector<Entry> parseManifestFile(const std::filesystem::path& path);
std::vector<Entry> parseManifestText(const std::string& text, const std::string& fileLabel);
/// All *.txt files of a directory, in name order.
std::vector<Entry> loadManifestDir(const std::filesystem::path& dir);
std::vector<std::filesystem::path> manifestFiles(const std::filesystem::path& dir);

Rgba parseColour(const std::string& text);

}  // namespace assetgen

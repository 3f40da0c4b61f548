#include "hosts/common/data_locations.h"

#include <cstdlib>

#ifndef MMC_DEFAULT_ASSET_DIR
#define MMC_DEFAULT_ASSET_DIR "assets"
#endif

namespace {

std::optional<std::filesystem::path> nonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return std::filesystem::path(value);
}

}  // namespace

std::filesystem::path defaultDataDirectory() {
    if (auto xdg = nonEmptyEnv("XDG_DATA_HOME")) return *xdg / "molar-meadow-clinic";
    const std::filesystem::path home = nonEmptyEnv("HOME").value_or(".");
    return home / ".local" / "share" / "molar-meadow-clinic";
}

std::vector<std::filesystem::path> assetDirectories(const std::optional<std::filesystem::path>& userDir) {
    std::vector<std::filesystem::path> dirs;
    if (userDir) dirs.push_back(*userDir);
    dirs.push_back(nonEmptyEnv("MMC_ASSET_DIR").value_or(MMC_DEFAULT_ASSET_DIR));
    return dirs;
}

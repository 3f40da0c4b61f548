/*
 * Works out paths for saved state, assets and the icon from environment variables, the program's
 * own location and build-time defaults, in that order where they apply. Nothing here creates a
 * directory, and lookup errors lead to the next choice instead of an exception.
 */
#include "hosts/common/data_locations.h"

#include <cstdlib>
#include <system_error>

#ifndef MMC_DEFAULT_ASSET_DIR
// A relative default like this one is resolved against the current directory.
#define MMC_DEFAULT_ASSET_DIR "assets"
#endif
#ifndef MMC_DEFAULT_ICON_FILE
#define MMC_DEFAULT_ICON_FILE "molar-meadow-clinic.png"
#endif

namespace {

namespace fs = std::filesystem;

// A variable set to an empty string counts as unset.
std::optional<fs::path> nonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return fs::path(value);
}

/// The share folder of an installed game: <prefix>/share beside <prefix>/bin/molar-clinic.
fs::path shareBesideProgram() {
    // /usr/bin/molar-clinic gives /usr/share. An unreadable link gives an empty path, which
    // installedOr takes as not installed.
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return program.parent_path().parent_path() / "share";
}

/// The installed file if it is there, else the build's.
fs::path installedOr(const fs::path& underShare, const fs::path& inBuild) {
    const fs::path share = shareBesideProgram();
    std::error_code error;
    if (!share.empty() && fs::exists(share / underShare, error)) return share / underShare;
    return inBuild;
}

}  // namespace

fs::path defaultDataDirectory() {
    if (auto xdg = nonEmptyEnv("XDG_DATA_HOME")) return *xdg / "molar-meadow-clinic";
    const fs::path home = nonEmptyEnv("HOME").value_or(".");
    return home / ".local" / "share" / "molar-meadow-clinic";
}

std::vector<fs::path> assetDirectories(const std::optional<fs::path>& userDir) {
    std::vector<fs::path> dirs;
    if (userDir) dirs.push_back(*userDir);
    // An MMC_ASSET_DIR value is used without checking that it exists, and it replaces the
    // installed and build folders.
    dirs.push_back(nonEmptyEnv("MMC_ASSET_DIR").value_or(installedOr("molar-meadow-clinic/assets", MMC_DEFAULT_ASSET_DIR)));
    return dirs;
}

std::optional<fs::path> iconFile() {
    const fs::path icon = installedOr("icons/hicolor/256x256/apps/molar-meadow-clinic.png", MMC_DEFAULT_ICON_FILE);
    std::error_code error;
    // installedOr returns the build's path unchecked, so existence is tested here.
    if (!fs::exists(icon, error)) return std::nullopt;
    return icon;
}

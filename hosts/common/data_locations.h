#pragma once
// Where a desktop build of the game keeps its saved state and finds its assets.
#include <filesystem>
#include <optional>
#include <vector>

/// $XDG_DATA_HOME/molar-meadow-clinic, else ~/.local/share/molar-meadow-clinic.
std::filesystem::path defaultDataDirectory();
/// The user's asset directory (if given) first, then the build's placeholder
/// assets ($MMC_ASSET_DIR when set, else the directory known at build time).
std::vector<std::filesystem::path> assetDirectories(const std::optional<std::filesystem::path>& userDir);

#pragma once
// Where a desktop build of the game keeps its saved state and finds its assets.
// An installed game (bin/molar-clinic) finds them from its own location, under
// ../share; a game run from its build folder finds the build's.
#include <filesystem>
#include <optional>
#include <vector>

/// $XDG_DATA_HOME/molar-meadow-clinic, else ~/.local/share/molar-meadow-clinic.
std::filesystem::path defaultDataDirectory();
/// The user's asset directory (if given) first, then the game's own assets:
/// $MMC_ASSET_DIR when set, else the installed ones beside the program
/// (../share/molar-meadow-clinic/assets), else the build's placeholders.
std::vector<std::filesystem::path> assetDirectories(const std::optional<std::filesystem::path>& userDir);
/// The program's icon (a PNG): the installed one beside the program, else the build's.
std::optional<std::filesystem::path> iconFile();

#pragma once
// What the window remembers between launches: its size, full screen and the M
// mute. They live in a file of the window's own in the data folder (the game's
// key-value store holds only the game's state), written when the window closes.
// A missing file means the defaults; a broken or unreadable one too, with one
// warning.
#include <filesystem>
#include <ostream>

struct WindowSettings {
    /// The window's size in screen units when not full screen; 0 when not known yet.
    int width = 0, height = 0;
    bool fullScreen = false;
    bool muted = false;
    bool operator==(const WindowSettings&) const = default;
};

/// dataDir/window.json.
std::filesystem::path windowSettingsFile(const std::filesystem::path& dataDir);
/// The remembered settings, or the defaults (with one line on `warnings` when the file is
/// there but cannot be read or is not a settings file).
WindowSettings loadWindowSettings(const std::filesystem::path& file, std::ostream& warnings);
/// Writes the settings (through a temporary file, so a failed write leaves the old ones);
/// false, with one line on `warnings`, when it cannot.
bool saveWindowSettings(const std::filesystem::path& file, const WindowSettings& settings, std::ostream& warnings);

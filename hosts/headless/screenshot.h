#pragma once
// Writes the current frame as a PNG file.
#include <optional>
#include <string>

/// An error message, or nothing when the file was written.
std::optional<std::string> writeScreenshot(const std::string& file);

#pragma once
// Paints the current frame with the software renderer, and writes it as a PNG file.
#include <optional>
#include <string>

namespace engine {
class CairoRenderer;
}

/// Paints the running scene as the window would show it; null when the window has no size.
engine::CairoRenderer* paintFrame();
/// An error message, or nothing when the file was written.
std::optional<std::string> writeScreenshot(const std::string& file);

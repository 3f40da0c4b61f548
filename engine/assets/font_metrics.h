#pragma once
// Measures text set in a font file, for a label's content size.
#include <filesystem>
#include <string>

#include "engine/math/geometry.h"

namespace engine {

/// Width of the text and the font's line height at the given pixel size; a font
/// that cannot be read is measured with an estimate instead.
Size measureText(const std::filesystem::path& fontFile, float pixelSize, const std::string& text);

}  // namespace engine

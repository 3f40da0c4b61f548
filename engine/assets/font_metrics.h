#pragma once
// Measures text set in a font file, for a label's content size: with FreeType
// where the engine is built with it, else (and for a font that cannot be read)
// with an estimate. A host that sets text itself (a browser canvas) plugs its
// own measuring into the engine (Engine::setTextMeasure).
#include <filesystem>
#include <string>

#include "engine/math/geometry.h"

namespace engine {

/// Width of the text and the font's line height at the given pixel size; a font
/// that cannot be read is measured with an estimate instead.
Size measureText(const std::filesystem::path& fontFile, float pixelSize, const std::string& text);

/// The estimate: about 0.55 em per character and 1.2 em per line.
Size estimateTextSize(float pixelSize, const std::string& text);

}  // namespace engine

#pragma once
// Draws a label's text run with cairo and FreeType: lines laid out inside the
// label's box with the same advances the label was measured with, and an
// optional outline stroked under the glyphs.
#include <cairo.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"

namespace engine {

class TextPainter {
public:
    TextPainter() = default;
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;
    ~TextPainter();

    /// Draws the run in its own colours; the context's matrix maps the label's
    /// content space (origin bottom left) to the device.
    void draw(cairo_t* cr, const TextRun& run);

private:
    struct Font;
    /// The font for a file, loaded once; null when it cannot be read.
    Font* font(const std::filesystem::path& file);
    /// Fills m_glyphs with glyph positions in box space, origin top left, y down.
    void layout(Font& font, const TextRun& run);
    std::map<std::string, Font*> m_fonts;
    std::vector<cairo_glyph_t> m_glyphs;  // reused between runs
};

}  // namespace engine

/*
 * Turns a text run into positioned glyphs and draws them with cairo. draw resolves the font file,
 * font loads it once, layout fills m_glyphs line by line, and cairo then strokes the outline and
 * fills the glyphs. layout must run before the font size is handed to cairo, since it sets the
 * pixel size both sides use. The glyph buffer and the current size of each layout face are shared
 * state, so one painter cannot draw on two threads at once.
 */
#include "engine/render/cairo/text_painter.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <utility>

#include "engine/stage/engine.h"
#include "engine/util/utf8.h"

namespace engine {
namespace {

/// One FreeType library for the process. It is never closed: cairo may keep a
/// font face (and so its FreeType face) alive in its caches until exit.
FT_Library freetype() {
    // Set up on first use. If that fails the library stays null, and font then gives null for
    // every file.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return lib;
}

// Cairo tells user data apart by the address of the key; its content is not used.
const cairo_user_data_key_t kFaceKey{};

// Called by cairo when it frees the font face, which may be later than cairo_font_face_destroy if
// its caches still hold a reference.
void releaseFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }


}  // namespace

struct TextPainter::Font {
    /// Laid out with its own face: cairo changes the size of the face it draws with.
    FT_Face layoutFace = nullptr;
    cairo_font_face_t* cairoFace = nullptr;
    unsigned pixelSize = 0;  // the size layoutFace is set to
    struct Advance {
        unsigned glyph;
        float advance;
    };
    // Keyed by size as well, because hinted advances do not grow in proportion to it.
    std::map<std::pair<unsigned, char32_t>, Advance> advances;

    // Measures at the size layoutFace has now, so pixelSize must match it; layout sets the two
    // together.
    Advance advance(char32_t cp) {
        const auto key = std::make_pair(pixelSize, cp);
        if (auto it = advances.find(key); it != advances.end()) return it->second;
        // The label measured its text with the default (hinted) advances at this pixel size.
        Advance a{FT_Get_Char_Index(layoutFace, cp), 0.0f};
        // Advances come in 1/64 pixel, so 832 means 13 pixels. A glyph that cannot be loaded keeps
        // advance 0, and that is remembered too.
        if (FT_Load_Char(layoutFace, cp, FT_LOAD_DEFAULT) == 0)
            a.advance = static_cast<float>(layoutFace->glyph->advance.x) / 64.0f;
        return advances[key] = a;
    }
};

// The layout face is closed here, but the drawing face is left to releaseFace, as cairo may still
// be using it.
TextPainter::~TextPainter() {
    for (auto& [_, f] : m_fonts) {
        if (!f) continue;
        if (f->cairoFace) cairo_font_face_destroy(f->cairoFace);
        if (f->layoutFace) FT_Done_Face(f->layoutFace);
        delete f;
    }
}

TextPainter::Font* TextPainter::font(const std::filesystem::path& file) {
    const std::string key = file.string();
    if (auto it = m_fonts.find(key); it != m_fonts.end()) return it->second;
    Font* f = nullptr;
    FT_Face layout = nullptr, drawing = nullptr;
    if (freetype() && !key.empty() && FT_New_Face(freetype(), key.c_str(), 0, &layout) == 0) {
        if (FT_New_Face(freetype(), key.c_str(), 0, &drawing) == 0) {
            f = new Font;
            f->layoutFace = layout;
            f->cairoFace = cairo_ft_font_face_create_for_ft_face(drawing, 0);
            // The drawing face lives as long as cairo's font face.
            cairo_font_face_set_user_data(f->cairoFace, &kFaceKey, drawing, releaseFace);
        } else {
            FT_Done_Face(layout);
        }
    }
    // Failures are stored as null too, so an unreadable file is not opened again for each label.
    return m_fonts[key] = f;
}

void TextPainter::layout(Font& f, const TextRun& run) {
    m_glyphs.clear();
    // Rounds to the nearest whole pixel, at least 1: size 18.4 gives 18, 18.5 gives 19 and 0.2
    // gives 1.
    const unsigned px = static_cast<unsigned>(std::max(1.0f, run.fontSize + 0.5f));
    if (f.pixelSize != px) {
        FT_Set_Pixel_Sizes(f.layoutFace, 0, px);
        f.pixelSize = px;
    }
    const float ascender = static_cast<float>(f.layoutFace->size->metrics.ascender) / 64.0f;
    const float lineHeight = static_cast<float>(f.layoutFace->size->metrics.height) / 64.0f;
    const float inset = static_cast<float>(run.outlineWidth);

    // Lines end at '\n' alone, with no wrapping to the box. A trailing newline counts as one more,
    // empty line.
    int lines = 1;
    for (char ch : run.text) lines += ch == '\n';
    const float block = lineHeight * static_cast<float>(lines);
    // In a box 60 high, two centred lines of 20 start at 10; with an ascender of 15 their
    // baselines are 25 and 45. Text taller than the box gets a negative top and sticks out equally
    // at both ends.
    float top = inset;
    if (run.valign == TextVAlign::Center) top = (run.box.height - block) / 2.0f;
    if (run.valign == TextVAlign::Bottom) top = run.box.height - inset - block;

    // Carries on from line to line: the break at a newline leaves it at the start of the next one.
    size_t i = 0;
    for (int line = 0; line < lines; ++line) {
        // The line's glyphs are placed from x = 0 first; their offset for centre or right
        // alignment needs the full width, so they are shifted afterwards.
        const size_t first = m_glyphs.size();
        float x = 0;
        while (i < run.text.size()) {
            const char32_t cp = utf8::nextCodePoint(run.text, i);
            if (cp == '\n') break;
            const Font::Advance a = f.advance(cp);
            m_glyphs.push_back({a.glyph, x, 0.0});
            x += a.advance;
        }
        float left = inset;
        if (run.align == TextAlign::Center) left = (run.box.width - x) / 2.0f;
        if (run.align == TextAlign::Right) left = run.box.width - inset - x;
        const double baseline = top + lineHeight * static_cast<float>(line) + ascender;
        for (size_t g = first; g < m_glyphs.size(); ++g) {
            m_glyphs[g].x += left;
            m_glyphs[g].y = baseline;
        }
    }
}

void TextPainter::draw(cairo_t* cr, const TextRun& run) {
    if (run.text.empty()) return;
    Font* f = font(Engine::current().assets().resolveFont(run.fontFile));
    if (!f) return;
    layout(*f, run);
    if (m_glyphs.empty()) return;

    cairo_save(cr);
    // Glyphs want y down: work in the box with its origin at the top left.
    cairo_translate(cr, 0, run.box.height);
    // Together with the translation, y down from the top becomes height - y: in a box 40 high, a
    // baseline at 15 lies 25 above the bottom.
    cairo_scale(cr, 1, -1);
    cairo_set_font_face(cr, f->cairoFace);
    cairo_set_font_size(cr, f->pixelSize);
    // Unhinted outlines scale with the label without changing shape.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);

    // The outline goes first so that the fill covers its inner half. A stroke is centred on the
    // path, hence the doubled width: outline 3 strokes 6, of which 3 show outside the glyph.
    if (run.outlineWidth > 0 && run.outlineColor.a > 0) {
        const Color4B o = run.outlineColor;
        cairo_set_source_rgba(cr, o.r / 255.0, o.g / 255.0, o.b / 255.0, o.a / 255.0);
        cairo_glyph_path(cr, m_glyphs.data(), static_cast<int>(m_glyphs.size()));
        cairo_set_line_width(cr, 2.0 * run.outlineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    // The fill is opaque whatever run.color.a says; opacity has to be applied when the result is
    // shown.
    cairo_set_source_rgb(cr, run.color.r / 255.0, run.color.g / 255.0, run.color.b / 255.0);
    cairo_show_glyphs(cr, m_glyphs.data(), static_cast<int>(m_glyphs.size()));
    cairo_restore(cr);
}

}  // namespace engine

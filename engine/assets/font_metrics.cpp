/*
 * Measures text by summing FreeType glyph advances line by line. Opened faces stay in a cache
 * shared by all calls, so the pixel size is set again on each call before any glyph is loaded.
 * When the face or its size is unavailable, the estimate takes over.
 */
#include "engine/assets/font_metrics.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <map>
#include <utility>

#include "engine/util/utf8.h"

namespace engine {
namespace {

struct FontCache {
    FT_Library lib = nullptr;
    std::map<std::string, FT_Face> faces;
    FontCache() { FT_Init_FreeType(&lib); }
    ~FontCache() {
        // Faces belong to the library, so they are closed before it.
        for (auto& [_, face] : faces) FT_Done_Face(face);
        if (lib) FT_Done_FreeType(lib);
    }
    FT_Face face(const std::filesystem::path& file) {
        auto it = faces.find(file.string());
        if (it != faces.end()) return it->second;
        FT_Face f = nullptr;
        if (!lib || file.empty() || FT_New_Face(lib, file.c_str(), 0, &f) != 0) f = nullptr;
        // A failed open is stored as null too, so a bad font file is tried only once.
        faces[file.string()] = f;
        return f;
    }
};


}  // namespace

Size measureText(const std::filesystem::path& fontFile, float pixelSize, const std::string& text) {
    static FontCache cache;
    FT_Face face = cache.face(fontFile);
    // Rounds to whole pixels, 23.6 becoming 24; the width of 0 tells FreeType to use the height
    // for both.
    if (!face || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize + 0.5f)) != 0)
        return estimateTextSize(pixelSize, text);
    float width = 0, widest = 0;
    int lines = 1;
    for (size_t i = 0; i < text.size();) {
        const char32_t cp = utf8::nextCodePoint(text, i);
        if (cp == '\n') {
            widest = std::max(widest, width);
            width = 0;
            ++lines;
            continue;
        }
        // Advances come in 1/64 pixel, so 640 adds 10. A character that fails to load adds
        // nothing.
        if (FT_Load_Char(face, cp, FT_LOAD_DEFAULT) == 0) width += static_cast<float>(face->glyph->advance.x) / 64.0f;
    }
    // The last line has no newline to close it, so it is compared here.
    widest = std::max(widest, width);
    const float lineHeight = static_cast<float>(face->size->metrics.height) / 64.0f;
    return {widest, lineHeight * static_cast<float>(lines)};
}

}  // namespace engine

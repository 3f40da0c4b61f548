#pragma once
// Labels rasterised once into pictures at the scale they are shown at, and
// reused while the text, its look and that scale stay the same. Stroking an
// outline costs far more than drawing the finished picture every frame.
#include <cairo.h>

#include <map>
#include <string>

#include "engine/render/cairo/text_painter.h"
#include "engine/render/cairo/visible_texels.h"
#include "engine/render/draw_list.h"

namespace engine {

struct TextPicture {
    cairo_surface_t* surface = nullptr;
    /// Margin around the label's box in label units (outline and overhanging glyphs).
    float pad = 0;
    /// Picture pixels per label unit, horizontally and vertically.
    float scaleX = 1, scaleY = 1;
    /// Where the picture is clear (between glyphs, round the outline): skipped when drawn.
    /// Owned by the cache, as long as the picture.
    const TexelBox* visible = nullptr;
    const RowRuns* runs = nullptr;
};

class TextCache {
public:
    TextCache() = default;
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;
    ~TextCache() { clear(); }

    /// The run's picture for showing it at about scaleX x scaleY pixels per unit; null surface when empty.
    TextPicture picture(const TextRun& run, float scaleX, float scaleY);
    /// Drops pictures not asked for during the last few frames; call once a frame.
    void endFrame();
    void clear();

private:
    struct Entry {
        TextPicture picture;
        TexelBox visible;
        RowRuns runs;
        uint64_t lastUsed = 0;
    };
    TextPainter m_painter;
    std::map<std::string, Entry> m_entries;
    uint64_t m_frame = 0;
};

}  // namespace engine

/*
 * Turns text runs into cairo images and keeps them in a map keyed by everything listed in keyOf
 * plus the rounded scale. A request either finds its entry and stamps it with the current frame,
 * or paints the run, scans the pixels for their visible parts and stores both. The map owns the
 * surfaces: returned pictures only borrow them, until endFrame evicts the entry or clear empties
 * the map.
 */
#include "engine/render/cairo/text_cache.h"

#include <cmath>

#include "engine/render/cairo/quad_blitter.h"

namespace engine {
namespace {

// Pictures unused this many frames are dropped.
constexpr uint64_t kKeepFrames = 120;
// Scales are rounded up to steps of 1/32, so a steady label is drawn once.
constexpr float kScaleSteps = 32.0f;
constexpr int kMaxSide = 4096;

// Rounding up means a picture is never coarser than asked: 0.51 gives 17/32. Zero or negative
// scales become 1/32.
float roundScale(float s) { return std::max(1.0f, std::ceil(s * kScaleSteps)) / kScaleSteps; }

std::string keyOf(const TextRun& run, float sx, float sy) {
    std::string key = run.text;
    // The zero byte keeps "ab" + "c" and "a" + "bc" from sharing a key.
    key += '\0';
    key += run.fontFile;
    key += '\0';
    const float numbers[] = {run.fontSize, run.box.width, run.box.height, sx, sy,
                             static_cast<float>(run.outlineWidth)};
    key.append(reinterpret_cast<const char*>(numbers), sizeof numbers);
    const uint8_t bytes[] = {run.color.r, run.color.g, run.color.b, run.outlineColor.r, run.outlineColor.g,
                             run.outlineColor.b, run.outlineColor.a, static_cast<uint8_t>(run.align),
                             static_cast<uint8_t>(run.valign)};
    key.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
    return key;
}

}  // namespace

TextPicture TextCache::picture(const TextRun& run, float scaleX, float scaleY) {
    if (run.text.empty() || run.box.width <= 0 || run.box.height <= 0) return {};
    const float sx = roundScale(scaleX), sy = roundScale(scaleY);
    const std::string key = keyOf(run, sx, sy);
    if (auto it = m_entries.find(key); it != m_entries.end()) {
        it->second.lastUsed = m_frame;
        return it->second.picture;
    }
    TextPicture p;
    p.pad = static_cast<float>(run.outlineWidth) + 0.15f * run.fontSize + 2.0f;
    p.scaleX = sx;
    p.scaleY = sy;
    // Checked before converting: a label scaled millions of times must not overflow the size.
    const double wide = std::ceil((run.box.width + 2.0 * p.pad) * sx), high = std::ceil((run.box.height + 2.0 * p.pad) * sy);
    // Written as a negated test so that NaN sizes are refused too.
    if (!(wide <= kMaxSide && high <= kMaxSide)) return {};
    const int w = static_cast<int>(wide), h = static_cast<int>(high);
    p.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(p.surface);
    // Label units (origin bottom left, the box starting at pad) to picture pixels.
    cairo_matrix_t m;
    // Flips y: with height 20, pad 7 and sy 2, the box's bottom lands on row 54 and its top on row
    // 14.
    cairo_matrix_init(&m, sx, 0, 0, -sy, p.pad * sx, (run.box.height + p.pad) * sy);
    cairo_set_matrix(cr, &m);
    m_painter.draw(cr, run);
    cairo_destroy(cr);
    // Pending drawing must reach memory before the pixels are read directly.
    cairo_surface_flush(p.surface);
    Entry& entry = m_entries[key];
    const Texture picture{reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(p.surface)), w, h,
                          cairo_image_surface_get_stride(p.surface) / 4, false, std::nullopt, false};
    entry = {p, visibleBox(picture), rowRunsOf(picture), m_frame};
    // Map nodes stay put, so these pointers hold until the entry is erased.
    entry.picture.visible = &entry.visible;
    entry.picture.runs = &entry.runs;
    return entry.picture;
}

void TextCache::endFrame() {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        // A picture last used in frame 10 goes when frame 130 ends.
        if (m_frame - it->second.lastUsed >= kKeepFrames) {
            cairo_surface_destroy(it->second.picture.surface);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
    ++m_frame;
}

void TextCache::clear() {
    for (auto& [_, e] : m_entries) cairo_surface_destroy(e.picture.surface);
    m_entries.clear();
}

}  // namespace engine

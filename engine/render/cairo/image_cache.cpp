#include "engine/render/cairo/image_cache.h"

#include <cstring>
#include <vector>

#include "engine/stage/engine.h"

namespace engine {
namespace {

struct ByteReader {
    const std::vector<uint8_t>* bytes;
    size_t offset = 0;
};

cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length) {
    auto* r = static_cast<ByteReader*>(closure);
    if (r->bytes->size() - r->offset < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, r->bytes->data() + r->offset, length);
    r->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

// Tinting a small image takes about as long as drawing it, so those are not kept.
constexpr int kScratchPixels = 64 * 64;
// Tinted copies of large images kept at most; an animated tint would otherwise grow the cache.
constexpr size_t kMaxTintedCopies = 48;

/// Writes src with each premultiplied colour channel scaled by the tint into out (same size).
void tintInto(cairo_surface_t* src, Color3B tint, cairo_surface_t* out) {
    cairo_surface_flush(src);
    cairo_surface_flush(out);
    const int w = cairo_image_surface_get_width(src), h = cairo_image_surface_get_height(src);
    const int srcStride = cairo_image_surface_get_stride(src), outStride = cairo_image_surface_get_stride(out);
    const unsigned char* s = cairo_image_surface_get_data(src);
    unsigned char* d = cairo_image_surface_get_data(out);
    const uint32_t tr = tint.r, tg = tint.g, tb = tint.b;
    for (int y = 0; y < h; ++y) {
        const auto* in = reinterpret_cast<const uint32_t*>(s + y * srcStride);
        auto* px = reinterpret_cast<uint32_t*>(d + y * outStride);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = in[x];
            const uint32_t r = ((p >> 16) & 0xFF) * tr / 255, g = ((p >> 8) & 0xFF) * tg / 255, b = (p & 0xFF) * tb / 255;
            px[x] = (p & 0xFF000000u) | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(out);
}

}  // namespace

cairo_surface_t* decodePng(const std::vector<uint8_t>& bytes) {
    ByteReader reader{&bytes};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(readBytes, &reader);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    if (cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32) return s;
    // Opaque and grey images come in other formats; the tinting and drawing code wants ARGB.
    cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(s),
                                                       cairo_image_surface_get_height(s));
    cairo_t* cr = cairo_create(argb);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return argb;
}

ImageCache::~ImageCache() { clear(); }

cairo_surface_t* ImageCache::image(const std::string& name) {
    if (auto it = m_images.find(name); it != m_images.end()) return it->second;
    cairo_surface_t* s = nullptr;
    if (auto bytes = Engine::current().assets().loadBytes(name)) s = decodePng(*bytes);
    m_images[name] = s;  // a missing image is remembered too, so it is looked up once
    return s;
}

cairo_surface_t* ImageCache::tinted(cairo_surface_t* source, Color3B tint) {
    if (!source || tint == Color3B::white()) return source;
    const int w = cairo_image_surface_get_width(source), h = cairo_image_surface_get_height(source);
    if (w * h <= kScratchPixels) {
        if (!m_scratch || cairo_image_surface_get_width(m_scratch) != w || cairo_image_surface_get_height(m_scratch) != h) {
            if (m_scratch) cairo_surface_destroy(m_scratch);
            m_scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        }
        tintInto(source, tint, m_scratch);
        return m_scratch;
    }
    const auto key = std::make_tuple(source, tint.r, tint.g, tint.b);
    if (auto it = m_tinted.find(key); it != m_tinted.end()) return it->second;
    if (m_tinted.size() >= kMaxTintedCopies) {
        for (auto& [_, s] : m_tinted) cairo_surface_destroy(s);
        m_tinted.clear();
    }
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    tintInto(source, tint, copy);
    return m_tinted[key] = copy;
}

void ImageCache::forget(cairo_surface_t* source) {
    for (auto it = m_tinted.begin(); it != m_tinted.end();) {
        if (std::get<0>(it->first) == source) {
            cairo_surface_destroy(it->second);
            it = m_tinted.erase(it);
        } else {
            ++it;
        }
    }
}

void ImageCache::clear() {
    if (m_scratch) cairo_surface_destroy(m_scratch);
    m_scratch = nullptr;
    for (auto& [_, s] : m_tinted) cairo_surface_destroy(s);
    for (auto& [_, s] : m_images)
        if (s) cairo_surface_destroy(s);
    m_tinted.clear();
    m_images.clear();
}

}  // namespace engine

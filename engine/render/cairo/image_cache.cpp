#include "engine/render/cairo/image_cache.h"

#include <cstring>
#include <vector>

#include "engine/render/cairo/quad_blitter.h"
#include "engine/stage/engine.h"

namespace engine {
namespace {

struct ByteReader {
    const std::vector<uint8_t>* bytes;
    size_t offset = 0;
};

// The offset never passes the size, so the subtraction cannot wrap; with 10 bytes left, a request
// for 12 fails and copies nothing.
cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length) {
    auto* r = static_cast<ByteReader*>(closure);
    if (r->bytes->size() - r->offset < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, r->bytes->data() + r->offset, length);
    r->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

// Expects ARGB32, where alpha is the top byte: 0xFEFFFFFF compares below 0xFF000000 + 0, so alpha
// 254 already counts as transparent.
bool isOpaque(cairo_surface_t* s) {
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x)
            if (row[x] < 0xFF000000u) return false;
    }
    return true;
}

}  // namespace

cairo_surface_t* decodePng(const std::vector<uint8_t>& bytes) {
    ByteReader reader{&bytes};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(readBytes, &reader);
    // Cairo reports failure through an error surface, not null, and that surface is still
    // released.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    if (cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32) return s;
    // Opaque and grey images come in other formats; the drawing code wants ARGB.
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

namespace {

/// The picture of the bytes with what drawing wants to know of it; no surface when unreadable.
CachedImage decoded(const std::optional<std::vector<uint8_t>>& bytes) {
    CachedImage entry;
    if (bytes) entry.surface = decodePng(*bytes);
    if (entry.surface) {
        cairo_surface_flush(entry.surface);
        Texture& t = entry.texture;
        t = {reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(entry.surface)),
             cairo_image_surface_get_width(entry.surface), cairo_image_surface_get_height(entry.surface),
             cairo_image_surface_get_stride(entry.surface) / 4, isOpaque(entry.surface), std::nullopt, false};
        entry.runs = rowRunsOf(t);
        t.visible = visibleBox(t);
        t.stable = true;  // its pixels are never painted over
    }
    return entry;
}

}  // namespace

const CachedImage* ImageCache::image(const std::string& name) {
    auto it = m_recent != m_images.end() && m_recent->first == name ? m_recent : m_images.find(name);
    if (it == m_images.end()) {
        // A missing image is remembered too, so it is looked up once.
        auto pending = m_decoding.find(name);
        if (pending != m_decoding.end()) {
            pending->second.job->finish();
            it = m_images.emplace(name, std::move(*pending->second.image)).first;
            m_decoding.erase(pending);
        } else {
            it = m_images.emplace(name, decoded(Engine::current().assets().loadBytes(name))).first;
        }
        // Where the image is now for good: its texture may point at its runs.
        it->second.texture.runs = &it->second.runs;
    }
    m_recent = it;
    return it->second.surface ? &it->second : nullptr;
}

void ImageCache::prefetch(const std::string& name) {
    if (m_images.count(name) || m_decoding.count(name)) return;
    // The catalogue is read here; only the decoding leaves the thread.
    auto image = std::make_shared<CachedImage>();
    auto job = m_queue.post([image, bytes = Engine::current().assets().loadBytes(name)] { *image = decoded(bytes); });
    m_decoding.emplace(name, Pending{std::move(job), std::move(image)});
}

void ImageCache::clear() {
    // Decodings not begun are dropped; those under way are waited for.
    for (auto& [_, pending] : m_decoding)
        if (!pending.job->cancel() && pending.image->surface) cairo_surface_destroy(pending.image->surface);
    m_decoding.clear();
    for (auto& [_, image] : m_images)
        if (image.surface) cairo_surface_destroy(image.surface);
    m_images.clear();
    m_recent = m_images.end();
}

}  // namespace engine

#pragma once
// Images by file name as premultiplied cairo surfaces, each decoded once, and
// tinted copies of them for sprites whose colour is not white.
#include <cairo.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/math/geometry.h"

namespace engine {

class ImageCache {
public:
    ImageCache() = default;
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;
    ~ImageCache();

    /// The named image from the asset catalogue, or null when it cannot be read
    /// (the catalogue has already named it). Owned by the cache.
    cairo_surface_t* image(const std::string& name);
    /// The surface with each colour channel multiplied by the tint; white gives
    /// the surface itself. Valid until the next call: small images (particles,
    /// whose colours change every frame) are tinted afresh into a scratch
    /// surface, large ones are kept as tinted copies.
    cairo_surface_t* tinted(cairo_surface_t* source, Color3B tint);
    /// Drops the tinted copies of a surface that is about to go.
    void forget(cairo_surface_t* source);
    /// Forgets every decoded image (after the asset folders or memory files change).
    void clear();

private:
    std::map<std::string, cairo_surface_t*> m_images;
    std::map<std::tuple<cairo_surface_t*, uint8_t, uint8_t, uint8_t>, cairo_surface_t*> m_tinted;
    cairo_surface_t* m_scratch = nullptr;
};

/// Decodes PNG bytes into a premultiplied ARGB surface; null when they are not a readable PNG.
cairo_surface_t* decodePng(const std::vector<uint8_t>& bytes);

}  // namespace engine

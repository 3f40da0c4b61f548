// Pictures as the game reads them, through the asset catalogue: any bytes under
// an image's name give a size and a decoded picture of that size, or nothing.
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/assets/asset_catalogue.h"
#include "engine/render/cairo/image_cache.h"
#include "engine/stage/engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Engine::reset();
    engine::assets().registerMemoryFile("fuzz.png", std::vector<uint8_t>(data, data + size));
    const auto measured = engine::assets().imageSize("fuzz.png");
    engine::ImageCache cache;
    if (const engine::CachedImage* image = cache.image("fuzz.png"); image && image->surface) {
        // A picture that decodes has the size its header gave.
        if (!measured || cairo_image_surface_get_width(image->surface) != static_cast<int>(measured->width) ||
            cairo_image_surface_get_height(image->surface) != static_cast<int>(measured->height))
            std::abort();
    }
    engine::Engine::reset();
    return 0;
}

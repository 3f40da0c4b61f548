#pragma once
// Images by file name as premultiplied ARGB cairo surfaces, each decoded once.
#include <cairo.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/cairo/decode_queue.h"
#include "engine/render/cairo/quad_blitter.h"

namespace engine {

struct CachedImage {
    cairo_surface_t* surface = nullptr;
    /// What the quads drawing the image point at: its pixels, whether any is transparent, the
    /// box and outline cuts holding every pixel that is not, and the runs below. Made once, as
    /// the image takes its place in the cache, it stays there until the cache is cleared.
    Texture texture;
    /// Each row's transparent ends and opaque middle, and each column's transparent ends.
    RowRuns runs;
};

class ImageCache {
public:
    ImageCache() = default;
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;
    ~ImageCache();

    /// The named image from the asset catalogue, or null when it cannot be read
    /// (the catalogue has already named it). Owned by the cache. An image still being
    /// decoded is waited for.
    const CachedImage* image(const std::string& name);
    /// Queues the named image for decoding on a worker thread, unless it is decoded or
    /// queued already (its bytes are read here, on the calling thread).
    void prefetch(const std::string& name);
    /// Forgets every decoded image (after the asset folders or memory files change).
    void clear();

private:
    struct Pending {
        std::shared_ptr<DecodeQueue::Job> job;
        std::shared_ptr<CachedImage> image;  // filled in by the job
    };
    using Images = std::map<std::string, CachedImage>;
    DecodeQueue m_queue;
    Images m_images;
    // The image looked up last: a frame asks for the same picture many times in a row.
    Images::iterator m_recent = m_images.end();
    std::map<std::string, Pending> m_decoding;
};

/// Decodes PNG bytes into a premultiplied ARGB surface; null when they are not a readable PNG.
cairo_surface_t* decodePng(const std::vector<uint8_t>& bytes);

}  // namespace engine

#pragma once
// The software drawing backend: paints a frame's draw list into a 32-bit image
// of any pixel size (the window's drawable, a screenshot), stretching the
// design space over it. Images are sampled bilinearly under the exact
// transform of each command and blended by their blend functions; labels are
// set with cairo and FreeType. The picture lives in a cairo image surface.
#include <cairo.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/render/cairo/band_painter.h"
#include "engine/render/cairo/composition_cache.h"
#include "engine/render/cairo/damage.h"
#include "engine/render/cairo/image_cache.h"
#include "engine/render/cairo/large_buffer.h"
#include "engine/render/cairo/quad_blitter.h"
#include "engine/render/cairo/replay_cache.h"
#include "engine/render/cairo/text_cache.h"
#include "engine/render/draw_list.h"

namespace engine {

/// The textures one frame's quads point at. The store is refilled frame after frame, not
/// freed: memory the painting threads read last time is not handed back and fetched again.
/// A texture kept stays where it is until the store is refilled.
class FrameTextures {
public:
    const Texture* keep(const Texture& t);
    void refill() { m_used = 0; }

private:
    std::deque<Texture> m_store;  // grows at the back without moving what it holds
    size_t m_used = 0;
};

class CairoRenderer {
public:
    /// A target of width x height pixels showing the design area (origin bottom left) in full.
    CairoRenderer(int width, int height, Size design = {768, 1024});
    ~CairoRenderer();
    CairoRenderer(const CairoRenderer&) = delete;
    CairoRenderer& operator=(const CairoRenderer&) = delete;

    /// A new pixel size (the window was resized); the caches stay.
    void resize(int width, int height);
    int width() const { return m_width; }
    int height() const { return m_height; }
    Size designSize() const { return m_design; }

    /// Clears to black, draws the commands in list order, then the fade to black.
    void render(const DrawList& list);
    /// The same picture, repainting only the rectangles where it can differ from the frame
    /// drawn last (the whole picture the first time, after a resize or clearCaches); returns
    /// those rectangles (disjoint), none when the frame is the same.
    const std::vector<PixelRect>& renderChanges(const DrawList& list);
    /// Paints each frame on this many threads, in bands of rows (1: on the calling thread).
    void setThreads(int threads);

    /// The colour shown at a pixel (origin top left): premultiplied, as seen over black.
    Color4B pixel(int x, int y) const;
    /// The frame as 32-bit pixels 0xAARRGGBB in native byte order, rows top first.
    const unsigned char* pixels() const;
    int stride() const;
    /// The frame as an opaque RGB PNG: exactly what a window shows.
    bool writePng(const std::filesystem::path& file) const;

    /// Forgets decoded images, label pictures and off-screen pictures (after the asset folders change).
    void clearCaches();

private:
    void draw(const DrawList& list, bool onlyChanges);
    /// Rows first..last of a changed rectangle, painted afresh: black, every quad there, the fade.
    void paintRect(int thread, const PixelBuffer& target, const PixelRect& rect, int first, int last, bool covered,
                   float fade);
    /// The quads that draw the commands (pictures decoded, labels and compositions made ready).
    void collect(const Affine& toPixels, const std::vector<DrawCommand>& commands, std::vector<Quad>& out);
    /// The quad of an image command; the texture must stay where it is for this frame and the next.
    void addPicture(const Affine& toPixels, const DrawCommand& cmd, const Texture* texture, std::vector<Quad>& out);
    void addText(const Affine& toPixels, const DrawCommand& cmd, std::vector<Quad>& out);
    CompositionCache::Picture composed(const std::shared_ptr<const Composition>& composition);

    int m_width = 0, m_height = 0;
    Size m_design;
    cairo_surface_t* m_target = nullptr;
    std::vector<uint32_t, LargeBufferAllocator<uint32_t>> m_targetPixels;  // m_target's
    ImageCache m_images;
    TextCache m_texts;
    CompositionCache m_compositions;
    ReplayCache m_replays;
    std::vector<Quad> m_gathered;  // this frame's, as collected (this thread's alone)
    std::vector<Quad> m_quads;     // this frame's, reused
    FrameTextures m_textures;  // what this frame's quads point at
    std::vector<Quad> m_lastQuads;   // the frame before's, to find what changed
    FrameTextures m_lastTextures;
    bool m_lastValid = false;  // the picture holds the frame of m_lastQuads
    float m_lastFade = 0;
    std::vector<PixelRect> m_changed;
    std::vector<PixelRect> m_quadBoxes;  // per quad of this frame, the pixels it may touch
    std::unique_ptr<BandPainter> m_bands = std::make_unique<BandPainter>(1);
};

}  // namespace engine

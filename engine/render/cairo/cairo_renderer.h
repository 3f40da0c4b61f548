#pragma once
// The software drawing backend: paints a frame's draw list onto a cairo image
// surface of any pixel size (the window's drawable, a screenshot), stretching
// the design space over it. Images are sampled bilinearly under the exact
// transform of each command; blend functions become cairo operators.
#include <cairo.h>

#include <filesystem>
#include <vector>

#include "engine/render/cairo/composition_cache.h"
#include "engine/render/cairo/image_cache.h"
#include "engine/render/cairo/text_painter.h"
#include "engine/render/draw_list.h"

namespace engine {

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

    /// The colour shown at a pixel (origin top left): premultiplied, as seen over black.
    Color4B pixel(int x, int y) const;
    /// The frame as 32-bit pixels 0xAARRGGBB in native byte order, rows top first.
    const unsigned char* pixels() const;
    int stride() const;
    /// The frame as an opaque RGB PNG: exactly what a window shows.
    bool writePng(const std::filesystem::path& file) const;

    /// Forgets decoded images and off-screen pictures (after the asset folders change).
    void clearCaches();

private:
    void drawCommands(cairo_t* cr, const cairo_matrix_t& base, const std::vector<DrawCommand>& commands);
    void drawImage(cairo_t* cr, const DrawCommand& cmd, cairo_surface_t* image);
    void drawFill(cairo_t* cr, const DrawCommand& cmd);
    cairo_surface_t* composed(const std::shared_ptr<const Composition>& composition);

    int m_width = 0, m_height = 0;
    Size m_design;
    cairo_surface_t* m_target = nullptr;
    ImageCache m_images;
    TextPainter m_text;
    CompositionCache m_compositions;
};

}  // namespace engine

#pragma once
// Paints one transformed rectangle (a quad) into a 32-bit premultiplied pixel
// buffer: filled with a colour or with a rectangle of an image sampled bilinearly,
// tinted, faded, with anti-aliased edges, and blended by a pair of blend
// factors as a GPU would blend it. Written for speed: cairo's own path for
// turned, scaled images costs several times as much per pixel.
#include <cstdint>
#include <optional>

#include "engine/math/affine.h"
#include "engine/render/draw_list.h"

namespace engine {

/// Pixels 0xAARRGGBB, premultiplied, rows top first; stride in pixels.
struct PixelBuffer {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0, stride = 0;
};

/// Texels x0..x1-1 of rows y0..y1-1.
struct TexelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

struct Texture {
    const uint32_t* pixels = nullptr;
    int width = 0, height = 0, stride = 0;
    /// Every pixel fully opaque: drawn unchanged, such a picture is copied.
    bool opaque = false;
    /// When known, the box outside which every texel is zero (fully transparent): normal
    /// and additive drawing skip the rest of the picture.
    std::optional<TexelBox> visible;
};

/// The smallest box holding every non-zero pixel of the picture (empty when there is none).
TexelBox visibleBox(const Texture& texture);

/// Fills one row of pixels with a value.
void fillPixels(uint32_t* pixels, int count, uint32_t value);

struct Quad {
    /// From quad space (0..width, 0..height) to buffer pixels (origin top left, y down).
    Affine toPixels;
    float width = 0, height = 0;
    /// The image, or null for a plain colour.
    const Texture* texture = nullptr;
    /// From quad space to texture pixels (origin top left).
    Affine toTexture;
    /// Texture pixels that may be sampled: samples beyond it repeat its edge pixels.
    Rect textureRect;
    /// Tint (rgb) and opacity (a) for an image; the colour itself for a plain fill.
    Color4B color;
    BlendFunc blend = BlendFunc::normal();
};

/// Paints the quad into rows firstRow..lastRow of the target only (all rows by default).
void paintQuad(const PixelBuffer& target, const Quad& quad, int firstRow = 0, int lastRow = 1 << 30);

/// Darkens the pixels of rows firstRow..lastRow toward black by amount (0..1).
void fadeToBlack(const PixelBuffer& target, float amount, int firstRow = 0, int lastRow = 1 << 30);

}  // namespace engine

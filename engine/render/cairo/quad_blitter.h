#pragma once
// Paints one transformed rectangle (a quad) into a 32-bit premultiplied pixel
// buffer: filled with a colour or with a rectangle of an image sampled bilinearly,
// tinted, faded, with anti-aliased edges, and blended by a pair of blend
// factors as a GPU would blend it. Written for speed: cairo's own path for
// turned, scaled images costs several times as much per pixel.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/affine.h"
#include "engine/render/cairo/visible_texels.h"
#include "engine/render/draw_list.h"

namespace engine {

/// Pixels 0xAARRGGBB, premultiplied, rows top first; stride in pixels.
struct PixelBuffer {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0, stride = 0;
    /// The row that pixels points at: a buffer may hold only rows firstRow..height-1.
    int firstRow = 0;
};

struct Texture {
    const uint32_t* pixels = nullptr;
    int width = 0, height = 0, stride = 0;
    /// Every pixel fully opaque: drawn unchanged, such a picture is copied.
    bool opaque = false;
    /// When known, the box and outline cuts outside which every texel is zero (fully
    /// transparent): normal and additive drawing skip the rest of the picture.
    std::optional<TexelBox> visible;
    /// The pixels stay as they are for as long as the picture lives (a decoded image), or
    /// while the quads drawing it have the same content (a composition painted again in place).
    bool stable = false;
    /// When known, the runs of each row and column: pictures copied texel for texel skip
    /// what is transparent and copy what is opaque, turned ones skip clear corners closer.
    const RowRuns* runs = nullptr;
};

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
    /// Tells apart pictures whose pixels change in place (an off-screen picture painted
    /// again): quads alike in everything else draw the same pixels only if this is equal.
    uint64_t content = 0;
};

/// Paints the quad into rows firstRow..lastRow and columns firstColumn..lastColumn of the
/// target only (all by default). Each pixel painted gets the same bytes as with no clip.
void paintQuad(const PixelBuffer& target, const Quad& quad, int firstRow = 0, int lastRow = 1 << 30,
               int firstColumn = 0, int lastColumn = 1 << 30);

/// A quad set up once (its edges, sampling and the visible part of its picture) for targets
/// of one width, then painted into any rows and columns: the bands of a frame share it.
class PreparedQuad {
public:
    PreparedQuad();
    ~PreparedQuad();
    PreparedQuad(PreparedQuad&&) noexcept;
    PreparedQuad& operator=(PreparedQuad&&) noexcept;
    /// Sets up the quad, which must outlive every paint that follows, for a target `width` pixels wide.
    void prepare(const Quad& quad, int width);
    /// Paints exactly what paintQuad(target, quad, ...) paints.
    void paint(const PixelBuffer& target, int firstRow = 0, int lastRow = 1 << 30, int firstColumn = 0,
               int lastColumn = 1 << 30) const;
    struct State;

private:
    std::unique_ptr<State> m_state;
};

/// Stores in `into` (cleared to zero before) the source pixels that normal blending of
/// the quad would lay over a target of the same size: tinted, faded and edge-covered.
/// overPixels then draws them over any target with exactly paintQuad's result.
void captureQuad(const PixelBuffer& into, const Quad& quad, int firstRow, int lastRow, int firstColumn = 0,
                 int lastColumn = 1 << 30);
/// Normal blending of source[from..to] over row[from..to] (premultiplied pixels).
void overPixels(uint32_t* row, const uint32_t* source, int from, int to);

/// The quad's picture is neither scaled nor turned on the target (it is copied, not filtered).
bool drawnTexelForTexel(const Quad& quad);
/// The blend is normal blending of premultiplied pixels.
bool drawnOver(BlendFunc blend);
/// The quad copies an opaque picture over every pixel of a target width x height: what
/// was there before does not matter.
bool coversWithOpaqueCopy(const Quad& quad, int width, int height);
/// Rows first..last of a target `height` rows high hold every pixel the quad may change; false for none.
bool rowsTouched(const Quad& quad, int height, int& first, int& last);
/// The two quads draw the same pixels (the same picture, content, place, tint and blend).
bool drawsAlike(const Quad& a, const Quad& b);

/// How many pixels the blitter's filtered rows may work out at once. Every choice draws
/// the same bytes: a pixel's value does not depend on the step that drew it.
enum class PixelSteps { Single = 1, Pairs = 2, Wide = 8, Wider = 16 };
/// The widest steps this processor allows, or narrower ones when asked (tests compare them).
void limitPixelSteps(PixelSteps widest);
PixelSteps pixelSteps();

/// Darkens the pixels of rows firstRow..lastRow, columns firstColumn..lastColumn, toward black by amount (0..1).
void fadeToBlack(const PixelBuffer& target, float amount, int firstRow = 0, int lastRow = 1 << 30,
                 int firstColumn = 0, int lastColumn = 1 << 30);

}  // namespace engine

#pragma once
// Eight pixels a step for the inner part of the quad blitter's filtered rows and for
// blending kept copies, on processors with 256-bit integer vectors (looked up at run
// time, so the program still runs on any x86-64; elsewhere there are none). Each pixel
// is worked out with the same integer steps as the two-pixel lanes of pixel_math.h, so
// it comes out byte for byte as it would there or alone.
#include <cstddef>
#include <cstdint>

namespace engine::wide {

enum class Blend { Over, Add, Capture };

/// What every pixel of a span shares: the blend and the tint times opacity (0..256 each).
struct Look {
    Blend blend = Blend::Over;
    uint16_t b = 256, g = 256, r = 256, a = 256;
    /// No tint and full opacity: the samples are used as they are.
    bool plain = true;
};

/// The processor has the instructions the functions below need.
bool supported();

/// Pixels x.. of the row in steps of eight while x + 7 <= to; returns the first pixel
/// not drawn. Pixel x + i samples bilinearly at the 16.16 position (fx, fy) + i * (stepX,
/// stepY), every one of which lies within the picture with a texel to its right and below.
int bilinear(const Look& look, uint32_t* row, int x, int to, const uint32_t* pixels, ptrdiff_t stride, int32_t fx,
             int32_t fy, int32_t stepX, int32_t stepY);

/// The processor also has 512-bit vectors, with which bilinearWider steps sixteen pixels at once.
bool supportedWider();
/// As bilinear, sixteen pixels a step, the last step masked to the pixels up to `to`: draws
/// them all and returns to + 1. Samples past `to` are not read.
int bilinearWider(const Look& look, uint32_t* row, int x, int to, const uint32_t* pixels, ptrdiff_t stride,
                  int32_t fx, int32_t fy, int32_t stepX, int32_t stepY);

/// As bilinear, for a row that samples only the texel rows row0 and row1 (which may be
/// the same) with vertical weight wy; positions are columns, fx + i * stepX.
int betweenRows(const Look& look, uint32_t* row, int x, int to, const uint32_t* row0, const uint32_t* row1,
                uint32_t wy, int32_t fx, int32_t stepX);

/// As bilinear, along one row of texels already blended down the columns: pixel x + i
/// shows texels[p] to texels[p + 1] with p the whole part of fx + i * stepX.
int alongRow(const Look& look, uint32_t* row, int x, int to, const uint32_t* texels, int32_t fx, int32_t stepX);
/// As alongRow, sixteen pixels a step, the last masked as bilinearWider's: draws them all and
/// returns to + 1 (needs supportedWider()). Each position is first kept within 0..highest, so
/// texels[0] and texels[highest's whole part + 1] bound what is read.
int alongRowWider(const Look& look, uint32_t* row, int x, int to, const uint32_t* texels, int32_t fx, int32_t stepX,
                  int32_t highest);

/// Premultiplied source[x..] blended normally over row[x..], eight pixels a step while
/// x + 7 <= to (by the arithmetic of pixel_math.h's lanes); returns the first pixel not drawn.
int overRow(uint32_t* row, const uint32_t* source, int x, int to);
/// As overRow, sixteen pixels a step while x + 15 <= to (needs supportedWider()).
int overRowWider(uint32_t* row, const uint32_t* source, int x, int to);

}  // namespace engine::wide

#pragma once
// Arithmetic on premultiplied 0xAARRGGBB pixels for the quad blitter: scalar
// helpers that work on two 8-bit channels per multiply, and pair helpers that
// work on two pixels at once as eight 16-bit lanes (the compiler turns these
// into SIMD instructions on any target).
#include <bit>
#include <cstdint>
#include <cstring>

namespace engine::pixel {

static_assert(std::endian::native == std::endian::little, "pixels are read as bytes B, G, R, A");

constexpr uint32_t kRB = 0x00FF00FFu;

/// a + (b - a) * w / 256 on all four channels, w in 0..256.
inline uint32_t lerp(uint32_t a, uint32_t b, uint32_t w) {
    const uint32_t iw = 256 - w;
    const uint32_t rb = (((a & kRB) * iw + (b & kRB) * w) >> 8) & kRB;
    const uint32_t ag = (((a >> 8) & kRB) * iw + ((b >> 8) & kRB) * w) & ~kRB;
    return rb | ag;
}

/// All four channels times m / 256, m in 0..256.
inline uint32_t scale(uint32_t p, uint32_t m) {
    return ((((p & kRB) * m) >> 8) & kRB) | ((((p >> 8) & kRB) * m) & ~kRB);
}

/// Channel-wise a + b, each channel saturating at 255.
inline uint32_t addSaturated(uint32_t a, uint32_t b) {
    uint32_t rb = (a & kRB) + (b & kRB);
    rb = (rb | (0x01000100u - ((rb >> 8) & 0x00010001u))) & kRB;
    uint32_t ag = ((a >> 8) & kRB) + ((b >> 8) & kRB);
    ag = (ag | (0x01000100u - ((ag >> 8) & 0x00010001u))) & kRB;
    return rb | (ag << 8);
}

/// Premultiplied source over destination.
inline uint32_t over(uint32_t s, uint32_t d) {
    const uint32_t ia = 255 - (s >> 24);
    if (ia == 0) return s;
    // d * ia / 255, rounded, two channels at a time.
    uint32_t rb = (d & kRB) * ia + 0x00800080u;
    rb = ((rb + ((rb >> 8) & kRB)) >> 8) & kRB;
    uint32_t ag = ((d >> 8) & kRB) * ia + 0x00800080u;
    ag = (ag + ((ag >> 8) & kRB)) & ~kRB;
    return addSaturated(s, rb | ag);
}

// --- two pixels as eight 16-bit lanes: B G R A B G R A ---------------------------------

typedef uint8_t Bytes8 __attribute__((vector_size(8)));
typedef uint16_t Lanes8 __attribute__((vector_size(16)));

inline Lanes8 widen(const uint32_t* two) {
    Bytes8 b;
    std::memcpy(&b, two, 8);
    return __builtin_convertvector(b, Lanes8);
}

inline Lanes8 widen(uint32_t p0, uint32_t p1) {
    const uint32_t two[2] = {p0, p1};
    return widen(two);
}

/// Stores lanes that are already within 0..255.
inline void narrowTo(uint32_t* two, Lanes8 v) {
    const Bytes8 b = __builtin_convertvector(v, Bytes8);
    std::memcpy(two, &b, 8);
}

inline Lanes8 minLanes(Lanes8 a, Lanes8 b) { return a < b ? a : b; }

/// Bilinear sample of the 2 x 2 texels at row0[x], row0[x + dx], row1[x], row1[x + dx]
/// (dx 0 or 1), weights 0..256, as four lanes in the low half.
inline Lanes8 bilinear(const uint32_t* row0, const uint32_t* row1, bool pair, uint16_t wx, uint16_t wy) {
    const Lanes8 top = pair ? widen(row0) : widen(row0[0], row0[0]);
    const Lanes8 bottom = pair ? widen(row1) : widen(row1[0], row1[0]);
    const uint16_t iwy = static_cast<uint16_t>(256 - wy), iwx = static_cast<uint16_t>(256 - wx);
    const Lanes8 v = (top * iwy + bottom * wy) >> 8;  // left texel in lanes 0..3, right in 4..7
    const Lanes8 h = v * Lanes8{iwx, iwx, iwx, iwx, wx, wx, wx, wx};
    return (h + __builtin_shufflevector(h, h, 4, 5, 6, 7, 0, 1, 2, 3)) >> 8;
}

/// Two samples (low halves of a and b) side by side.
inline Lanes8 join(Lanes8 a, Lanes8 b) { return __builtin_shufflevector(a, b, 0, 1, 2, 3, 8, 9, 10, 11); }

/// Source over destination for two pixels; lanes of src within 0..255, premultiplied.
inline Lanes8 overLanes(Lanes8 src, Lanes8 dst) {
    const Lanes8 ia = 255 - __builtin_shufflevector(src, src, 3, 3, 3, 3, 7, 7, 7, 7);
    Lanes8 t = dst * ia + 128;
    t = (t + (t >> 8)) >> 8;  // dst * ia / 255, rounded
    return minLanes(src + t, Lanes8{} + 255);
}

inline Lanes8 addLanes(Lanes8 src, Lanes8 dst) { return minLanes(src + dst, Lanes8{} + 255); }

}  // namespace engine::pixel

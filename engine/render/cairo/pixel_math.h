#pragma once
// Arithmetic on premultiplied 0xAARRGGBB pixels for the quad blitter: scalar
// helpers that work on two 8-bit channels per multiply, and pair helpers that
// work on two pixels at once as eight 16-bit SIMD lanes.
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::pixel {

static_assert(std::endian::native == std::endian::little, "pixels are read as bytes B, G, R, A");

constexpr uint32_t kRB = 0x00FF00FFu;

// The scalar helpers are always inlined: a call from a pixel loop would cost more than the
// helper itself, and spill the loop's vector registers around it.

/// a + (b - a) * w / 256 on all four channels, w in 0..256.
[[gnu::always_inline]] inline uint32_t lerp(uint32_t a, uint32_t b, uint32_t w) {
    const uint32_t iw = 256 - w;
    const uint32_t rb = (((a & kRB) * iw + (b & kRB) * w) >> 8) & kRB;
    const uint32_t ag = (((a >> 8) & kRB) * iw + ((b >> 8) & kRB) * w) & ~kRB;
    return rb | ag;
}

/// All four channels times m / 256, m in 0..256.
[[gnu::always_inline]] inline uint32_t scale(uint32_t p, uint32_t m) {
    return ((((p & kRB) * m) >> 8) & kRB) | ((((p >> 8) & kRB) * m) & ~kRB);
}

/// Channel-wise a + b, each channel saturating at 255.
[[gnu::always_inline]] inline uint32_t addSaturated(uint32_t a, uint32_t b) {
    uint32_t rb = (a & kRB) + (b & kRB);
    rb = (rb | (0x01000100u - ((rb >> 8) & 0x00010001u))) & kRB;
    uint32_t ag = ((a >> 8) & kRB) + ((b >> 8) & kRB);
    ag = (ag | (0x01000100u - ((ag >> 8) & 0x00010001u))) & kRB;
    return rb | (ag << 8);
}

/// Premultiplied source over destination.
[[gnu::always_inline]] inline uint32_t over(uint32_t s, uint32_t d) {
    const uint32_t ia = 255 - (s >> 24);
    if (ia == 0) return s;
    // d * ia / 255, rounded, two channels at a time.
    uint32_t rb = (d & kRB) * ia + 0x00800080u;
    rb = ((rb + ((rb >> 8) & kRB)) >> 8) & kRB;
    uint32_t ag = ((d >> 8) & kRB) * ia + 0x00800080u;
    ag = (ag + ((ag >> 8) & kRB)) & ~kRB;
    return addSaturated(s, rb | ag);
}

// --- two pixels as eight 16-bit lanes: B G R A B G R A -------------------------------
// Every x86-64 processor has SSE2; elsewhere the blitter goes pixel by pixel.

#if defined(__SSE2__)
#define MMC_PIXEL_PAIRS 1

using Lanes8 = __m128i;

inline Lanes8 widen(const uint32_t* two) {
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(two)), _mm_setzero_si128());
}

/// The same pixel twice.
inline Lanes8 widenTwice(uint32_t p) {
    const __m128i v = _mm_cvtsi32_si128(static_cast<int>(p));
    return _mm_unpacklo_epi8(_mm_unpacklo_epi32(v, v), _mm_setzero_si128());
}

/// Stores two pixels; lanes above 255 saturate.
inline void narrowTo(uint32_t* two, Lanes8 v) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(two), _mm_packus_epi16(v, v));
}

inline Lanes8 lanes(uint16_t b, uint16_t g, uint16_t r, uint16_t a) {
    return _mm_set_epi16(static_cast<short>(a), static_cast<short>(r), static_cast<short>(g), static_cast<short>(b),
                         static_cast<short>(a), static_cast<short>(r), static_cast<short>(g), static_cast<short>(b));
}

/// Each lane times m / 256 (m lanes 0..256).
inline Lanes8 modulate(Lanes8 v, Lanes8 m) { return _mm_srli_epi16(_mm_mullo_epi16(v, m), 8); }

/// Bilinear sample of the 2 x 2 texels row0[0], row0[1], row1[0], row1[1] (with
/// pair false: row0[0] and row1[0] only), weights 0..255, in the low four lanes.
inline Lanes8 bilinear(const uint32_t* row0, const uint32_t* row1, bool pair, uint16_t wx, uint16_t wy) {
    const Lanes8 top = pair ? widen(row0) : widenTwice(row0[0]);
    const Lanes8 bottom = pair ? widen(row1) : widenTwice(row1[0]);
    const __m128i wyv = _mm_set1_epi16(static_cast<short>(wy));
    const __m128i iwyv = _mm_set1_epi16(static_cast<short>(256 - wy));
    const __m128i v = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(top, iwyv), _mm_mullo_epi16(bottom, wyv)), 8);
    const __m128i wxv = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(256 - wx)),
                                           _mm_set1_epi16(static_cast<short>(wx)));
    const __m128i h = _mm_mullo_epi16(v, wxv);
    return _mm_srli_epi16(_mm_add_epi16(h, _mm_shuffle_epi32(h, _MM_SHUFFLE(1, 0, 3, 2))), 8);
}

/// two[0] + (two[1] - two[0]) * w / 256 (weight 0..255), in the low four lanes.
inline Lanes8 between(const uint32_t* two, uint16_t w) {
    const __m128i wv = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(256 - w)), _mm_set1_epi16(static_cast<short>(w)));
    const __m128i h = _mm_mullo_epi16(widen(two), wv);
    return _mm_srli_epi16(_mm_add_epi16(h, _mm_shuffle_epi32(h, _MM_SHUFFLE(1, 0, 3, 2))), 8);
}

/// Both pixels fully opaque.
inline bool opaque(Lanes8 v) { return (_mm_extract_epi16(v, 3) & _mm_extract_epi16(v, 7)) == 255; }

/// Two samples (the low halves of a and b) side by side.
inline Lanes8 join(Lanes8 a, Lanes8 b) { return _mm_unpacklo_epi64(a, b); }

/// Both pixels zero: the pair adds nothing.
inline bool transparent(Lanes8 v) { return _mm_movemask_epi8(_mm_cmpeq_epi16(v, _mm_setzero_si128())) == 0xFFFF; }

/// Premultiplied source over destination (lanes 0..255).
inline Lanes8 overLanes(Lanes8 src, Lanes8 dst) {
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, 0xFF), 0xFF);
    const __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(dst, ia), _mm_set1_epi16(128));
    t = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);  // dst * ia / 255, rounded
    return _mm_add_epi16(src, t);
}

inline Lanes8 addLanes(Lanes8 src, Lanes8 dst) { return _mm_add_epi16(src, dst); }

#endif

}  // namespace engine::pixel

#include "engine/render/cairo/wide_spans.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define MMC_WIDE_SPANS 1
#endif

namespace engine::wide {

#if MMC_WIDE_SPANS

bool supported() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

namespace {

// Only the functions marked so use 256-bit instructions; the rest of the program does not.
#define MMC_AVX2 __attribute__((target("avx2"), always_inline)) inline

using V = __m256i;

/// Eight pixels as two registers of sixteen 16-bit lanes (B G R A per pixel): low holds
/// pixels 0, 1, 4, 5 and high 2, 3, 6, 7, the order in which 256-bit unpacking widens.
struct Wide {
    V low, high;
};

MMC_AVX2 Wide widen(V eight) {
    const V zero = _mm256_setzero_si256();
    return {_mm256_unpacklo_epi8(eight, zero), _mm256_unpackhi_epi8(eight, zero)};
}

MMC_AVX2 V narrow(const Wide& w) { return _mm256_packus_epi16(w.low, w.high); }

/// Eight weights 0..255 (one per 32-bit lane) spread over the lanes of their pixels.
MMC_AVX2 Wide spread(V weights) {
    const V low = _mm256_setr_epi8(0, -128, 0, -128, 0, -128, 0, -128, 4, -128, 4, -128, 4, -128, 4, -128,  //
                                   0, -128, 0, -128, 0, -128, 0, -128, 4, -128, 4, -128, 4, -128, 4, -128);
    const V high = _mm256_setr_epi8(8, -128, 8, -128, 8, -128, 8, -128, 12, -128, 12, -128, 12, -128, 12, -128,  //
                                    8, -128, 8, -128, 8, -128, 8, -128, 12, -128, 12, -128, 12, -128, 12, -128);
    return {_mm256_shuffle_epi8(weights, low), _mm256_shuffle_epi8(weights, high)};
}

/// a + (b - a) * w / 256 as (a * (256 - w) + b * w) / 256, the way the pixel pairs do it.
MMC_AVX2 V lerp(V a, V b, V w) {
    const V iw = _mm256_sub_epi16(_mm256_set1_epi16(256), w);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(a, iw), _mm256_mullo_epi16(b, w)), 8);
}

MMC_AVX2 Wide lerp(const Wide& a, const Wide& b, const Wide& w) {
    return {lerp(a.low, b.low, w.low), lerp(a.high, b.high, w.high)};
}

/// Bilinear samples from the four texels of each pixel, down the columns first.
MMC_AVX2 Wide sample(V topLeft, V topRight, V bottomLeft, V bottomRight, const Wide& wx, const Wide& wy) {
    const Wide left = lerp(widen(topLeft), widen(bottomLeft), wy);
    const Wide right = lerp(widen(topRight), widen(bottomRight), wy);
    return lerp(left, right, wx);
}

MMC_AVX2 V weightsOf(V positions) { return _mm256_and_si256(_mm256_srli_epi32(positions, 8), _mm256_set1_epi32(255)); }

MMC_AVX2 V gather(const uint32_t* base, V index) {
    return _mm256_i32gather_epi32(reinterpret_cast<const int*>(base), index, 4);
}

/// Premultiplied source over destination, lanes 0..255.
MMC_AVX2 V over(V src, V dst) {
    const V alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(src, 0xFF), 0xFF);
    const V ia = _mm256_sub_epi16(_mm256_set1_epi16(255), alpha);
    V t = _mm256_add_epi16(_mm256_mullo_epi16(dst, ia), _mm256_set1_epi16(128));
    t = _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);  // dst * ia / 255, rounded
    return _mm256_add_epi16(src, t);
}

/// Eight samples tinted and blended onto pixels px[0..7].
template <Blend B>
MMC_AVX2 void put(uint32_t* px, Wide src, bool plain, V tint) {
    if (!plain) src = {_mm256_srli_epi16(_mm256_mullo_epi16(src.low, tint), 8),
                       _mm256_srli_epi16(_mm256_mullo_epi16(src.high, tint), 8)};
    const V packed = narrow(src);
    auto* out = reinterpret_cast<V*>(px);
    if (_mm256_testz_si256(packed, packed)) return;  // zero pixels change nothing (a capture starts cleared)
    if constexpr (B == Blend::Capture) {
        _mm256_storeu_si256(out, packed);
    } else {
        const V alphas = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
        if (B == Blend::Over && _mm256_testc_si256(packed, alphas)) return _mm256_storeu_si256(out, packed);
        const Wide dst = widen(_mm256_loadu_si256(out));
        if constexpr (B == Blend::Over)
            _mm256_storeu_si256(out, narrow({over(src.low, dst.low), over(src.high, dst.high)}));
        else  // lanes above 255 saturate as they are narrowed
            _mm256_storeu_si256(out, narrow({_mm256_add_epi16(src.low, dst.low), _mm256_add_epi16(src.high, dst.high)}));
    }
}

MMC_AVX2 V tintOf(const Look& l) {
    return _mm256_setr_epi16(static_cast<short>(l.b), static_cast<short>(l.g), static_cast<short>(l.r),
                             static_cast<short>(l.a), static_cast<short>(l.b), static_cast<short>(l.g),
                             static_cast<short>(l.r), static_cast<short>(l.a), static_cast<short>(l.b),
                             static_cast<short>(l.g), static_cast<short>(l.r), static_cast<short>(l.a),
                             static_cast<short>(l.b), static_cast<short>(l.g), static_cast<short>(l.r),
                             static_cast<short>(l.a));
}

/// Positions start + i * step for i = 0..7. Positions that are used fit in 32 bits, so
/// wrapping arithmetic gives them exactly.
MMC_AVX2 V ramp(int32_t start, int32_t step) {
    return _mm256_add_epi32(_mm256_set1_epi32(start),
                            _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(step)));
}

inline int32_t times8(int32_t step) { return static_cast<int32_t>(static_cast<uint32_t>(step) * 8u); }

/// Four pairs of side-by-side texels, pixels[at[i]] and pixels[at[i] + 1] for i = 0..3.
MMC_AVX2 V gatherPairs(const uint32_t* pixels, __m128i at) {
    return _mm256_i32gather_epi64(reinterpret_cast<const long long*>(pixels), at, 4);
}

/// Bilinear samples of two pixels from their texel pairs widened (one pixel per 128-bit
/// half: left texel in the low four lanes, right in the high), down the columns first.
MMC_AVX2 V samplePairs(V top, V bottom, V wy, V wx) {
    const V v = lerp(top, bottom, wy);
    const V h = _mm256_mullo_epi16(v, wx);
    return _mm256_srli_epi16(_mm256_add_epi16(h, _mm256_shuffle_epi32(h, _MM_SHUFFLE(1, 0, 3, 2))), 8);
}

/// Weights 0..255 of the pixels in 32-bit lanes k and k + 4, spread over the 128-bit halves.
template <int K>
MMC_AVX2 V spreadOne(V weights) {
    constexpr char b = static_cast<char>(4 * K);
    return _mm256_shuffle_epi8(weights, _mm256_setr_epi8(b, -128, b, -128, b, -128, b, -128, b, -128, b, -128, b, -128,
                                                         b, -128, b, -128, b, -128, b, -128, b, -128, b, -128, b, -128,
                                                         b, -128, b, -128));
}

/// As spreadOne, as the weights of the left (256 - w) and right (w) texels.
template <int K>
MMC_AVX2 V spreadAcross(V weights) {
    const V w = spreadOne<K>(weights);
    return _mm256_blend_epi16(_mm256_sub_epi16(_mm256_set1_epi16(256), w), w, 0xF0);
}

template <Blend B>
__attribute__((target("avx2"))) int bilinearSteps(const Look& look, uint32_t* row, int x, int to,
                                                  const uint32_t* pixels, ptrdiff_t stride, int32_t fx, int32_t fy,
                                                  int32_t stepX, int32_t stepY) {
    const V tint = tintOf(look);
    const V strideV = _mm256_set1_epi32(static_cast<int32_t>(stride));
    V px = ramp(fx, stepX), py = ramp(fy, stepY);
    const V nextX = _mm256_set1_epi32(times8(stepX)), nextY = _mm256_set1_epi32(times8(stepY));
    const uint32_t* below = pixels + stride;
    // Pixels 0, 1, 4, 5 and 2, 3, 6, 7: the order in which Wide holds them.
    const V order = _mm256_setr_epi32(0, 1, 4, 5, 2, 3, 6, 7);
    const V zero = _mm256_setzero_si256();
    for (; x + 7 <= to; x += 8, px = _mm256_add_epi32(px, nextX), py = _mm256_add_epi32(py, nextY)) {
        const V at = _mm256_permutevar8x32_epi32(
            _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(py, 16), strideV), _mm256_srai_epi32(px, 16)), order);
        const __m128i atLow = _mm256_castsi256_si128(at), atHigh = _mm256_extracti128_si256(at, 1);
        const V topLow = gatherPairs(pixels, atLow), topHigh = gatherPairs(pixels, atHigh);
        const V bottomLow = gatherPairs(below, atLow), bottomHigh = gatherPairs(below, atHigh);
        const V wx = weightsOf(px), wy = weightsOf(py);
        // Unpacking takes 64-bit halves: pixels 0|4 (low of topLow), 1|5, 2|6, 3|7.
        const V p04 = samplePairs(_mm256_unpacklo_epi8(topLow, zero), _mm256_unpacklo_epi8(bottomLow, zero),
                                  spreadOne<0>(wy), spreadAcross<0>(wx));
        const V p15 = samplePairs(_mm256_unpackhi_epi8(topLow, zero), _mm256_unpackhi_epi8(bottomLow, zero),
                                  spreadOne<1>(wy), spreadAcross<1>(wx));
        const V p26 = samplePairs(_mm256_unpacklo_epi8(topHigh, zero), _mm256_unpacklo_epi8(bottomHigh, zero),
                                  spreadOne<2>(wy), spreadAcross<2>(wx));
        const V p37 = samplePairs(_mm256_unpackhi_epi8(topHigh, zero), _mm256_unpackhi_epi8(bottomHigh, zero),
                                  spreadOne<3>(wy), spreadAcross<3>(wx));
        put<B>(row + x, {_mm256_unpacklo_epi64(p04, p15), _mm256_unpacklo_epi64(p26, p37)}, look.plain, tint);
    }
    return x;
}

template <Blend B>
__attribute__((target("avx2"))) int betweenRowsSteps(const Look& look, uint32_t* row, int x, int to,
                                                     const uint32_t* row0, const uint32_t* row1, uint32_t wy,
                                                     int32_t fx, int32_t stepX) {
    const V tint = tintOf(look);
    const Wide down = spread(_mm256_set1_epi32(static_cast<int32_t>(wy)));
    V px = ramp(fx, stepX);
    const V next = _mm256_set1_epi32(times8(stepX));
    for (; x + 7 <= to; x += 8, px = _mm256_add_epi32(px, next)) {
        const V at = _mm256_srai_epi32(px, 16);
        const Wide s = sample(gather(row0, at), gather(row0 + 1, at), gather(row1, at), gather(row1 + 1, at),
                              spread(weightsOf(px)), down);
        put<B>(row + x, s, look.plain, tint);
    }
    return x;
}

template <Blend B>
__attribute__((target("avx2"))) int alongRowSteps(const Look& look, uint32_t* row, int x, int to,
                                                  const uint32_t* texels, int32_t fx, int32_t stepX) {
    const V tint = tintOf(look);
    V px = ramp(fx, stepX);
    const V next = _mm256_set1_epi32(times8(stepX));
    for (; x + 7 <= to; x += 8, px = _mm256_add_epi32(px, next)) {
        const V at = _mm256_srai_epi32(px, 16);
        const Wide s = lerp(widen(gather(texels, at)), widen(gather(texels + 1, at)), spread(weightsOf(px)));
        put<B>(row + x, s, look.plain, tint);
    }
    return x;
}

#undef MMC_AVX2

}  // namespace

int bilinear(const Look& look, uint32_t* row, int x, int to, const uint32_t* pixels, ptrdiff_t stride, int32_t fx,
             int32_t fy, int32_t stepX, int32_t stepY) {
    switch (look.blend) {
        case Blend::Over: return bilinearSteps<Blend::Over>(look, row, x, to, pixels, stride, fx, fy, stepX, stepY);
        case Blend::Add: return bilinearSteps<Blend::Add>(look, row, x, to, pixels, stride, fx, fy, stepX, stepY);
        case Blend::Capture:
            return bilinearSteps<Blend::Capture>(look, row, x, to, pixels, stride, fx, fy, stepX, stepY);
    }
    return x;
}

int betweenRows(const Look& look, uint32_t* row, int x, int to, const uint32_t* row0, const uint32_t* row1,
                uint32_t wy, int32_t fx, int32_t stepX) {
    switch (look.blend) {
        case Blend::Over: return betweenRowsSteps<Blend::Over>(look, row, x, to, row0, row1, wy, fx, stepX);
        case Blend::Add: return betweenRowsSteps<Blend::Add>(look, row, x, to, row0, row1, wy, fx, stepX);
        case Blend::Capture: return betweenRowsSteps<Blend::Capture>(look, row, x, to, row0, row1, wy, fx, stepX);
    }
    return x;
}

int alongRow(const Look& look, uint32_t* row, int x, int to, const uint32_t* texels, int32_t fx, int32_t stepX) {
    switch (look.blend) {
        case Blend::Over: return alongRowSteps<Blend::Over>(look, row, x, to, texels, fx, stepX);
        case Blend::Add: return alongRowSteps<Blend::Add>(look, row, x, to, texels, fx, stepX);
        case Blend::Capture: return alongRowSteps<Blend::Capture>(look, row, x, to, texels, fx, stepX);
    }
    return x;
}

#else  // no wide vectors here: the blitter never calls these

bool supported() { return false; }
int bilinear(const Look&, uint32_t*, int x, int, const uint32_t*, ptrdiff_t, int32_t, int32_t, int32_t, int32_t) {
    return x;
}
int betweenRows(const Look&, uint32_t*, int x, int, const uint32_t*, const uint32_t*, uint32_t, int32_t, int32_t) {
    return x;
}
int alongRow(const Look&, uint32_t*, int x, int, const uint32_t*, int32_t, int32_t) { return x; }

#endif

}  // namespace engine::wide

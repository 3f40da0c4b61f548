#include "engine/render/cairo/wide_spans.h"

#include <algorithm>
#include <type_traits>

#if defined(__x86_64__) || defined(__i386__)
// GCC 12's 512-bit intrinsics start some results from a deliberately undefined vector,
// which its own uninitialised-use warnings then report inside the header.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#pragma GCC diagnostic pop
// Elsewhere it stays undefined, which #if reads as 0, and the stubs at the end are built instead.
#define MMC_WIDE_SPANS 1
#endif

namespace engine::wide {

#if MMC_WIDE_SPANS

// The processor is asked once and the answer kept. Running the 256-bit functions without AVX2
// would stop the program with an illegal instruction.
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
    // Sixteen bits leave room for a channel times a weight: 255 * 256 = 65280 still fits.
    V low, high;
};

// Interleaving with zero bytes turns each channel into a 16-bit value. The unpacking works inside
// each 128-bit half, hence the odd pixel order.
MMC_AVX2 Wide widen(V eight) {
    const V zero = _mm256_setzero_si256();
    return {_mm256_unpacklo_epi8(eight, zero), _mm256_unpackhi_epi8(eight, zero)};
}

// Undoes widen, pixel order included, and clamps lanes above 255 to 255.
MMC_AVX2 V narrow(const Wide& w) { return _mm256_packus_epi16(w.low, w.high); }

/// Eight weights 0..255 (one per 32-bit lane) spread over the lanes of their pixels.
MMC_AVX2 Wide spread(V weights) {
    // An index with its top bit set (-128) writes a zero byte, so each weight lands in the low
    // byte of four 16-bit lanes. Indices count inside a 128-bit half: 0 and 4 pick pixels 0 and 1
    // in the lower half, 4 and 5 in the upper.
    const V low = _mm256_setr_epi8(0, -128, 0, -128, 0, -128, 0, -128, 4, -128, 4, -128, 4, -128, 4, -128,  //
                                   0, -128, 0, -128, 0, -128, 0, -128, 4, -128, 4, -128, 4, -128, 4, -128);
    const V high = _mm256_setr_epi8(8, -128, 8, -128, 8, -128, 8, -128, 12, -128, 12, -128, 12, -128, 12, -128,  //
                                    8, -128, 8, -128, 8, -128, 8, -128, 12, -128, 12, -128, 12, -128, 12, -128);
    return {_mm256_shuffle_epi8(weights, low), _mm256_shuffle_epi8(weights, high)};
}

/// a + (b - a) * w / 256 as (a * (256 - w) + b * w) / 256, the way the pixel pairs do it.
MMC_AVX2 V lerp(V a, V b, V w) {
    // With a = 100, b = 200 and w = 64: (100 * 192 + 200 * 64) / 256 = 125. The two weights add up
    // to 256, so the sum is at most 65280 and does not overflow; the shift must be the logical
    // one, as such sums have the top bit set.
    const V iw = _mm256_sub_epi16(_mm256_set1_epi16(256), w);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(a, iw), _mm256_mullo_epi16(b, w)), 8);
}

MMC_AVX2 Wide lerp(const Wide& a, const Wide& b, const Wide& w) {
    return {lerp(a.low, b.low, w.low), lerp(a.high, b.high, w.high)};
}

/// Bilinear samples from the four texels of each pixel, down the columns first.
MMC_AVX2 Wide sample(V topLeft, V topRight, V bottomLeft, V bottomRight, const Wide& wx, const Wide& wy) {
    // The order matters for equal bytes: each lerp drops its fraction, so going across first could
    // round differently.
    const Wide left = lerp(widen(topLeft), widen(bottomLeft), wy);
    const Wide right = lerp(widen(topRight), widen(bottomRight), wy);
    return lerp(left, right, wx);
}

// Position 0x00038000 is 3.5: texel 3 with weight 128. The lowest eight bits of the fraction are
// dropped.
MMC_AVX2 V weightsOf(V positions) { return _mm256_and_si256(_mm256_srli_epi32(positions, 8), _mm256_set1_epi32(255)); }

// Indices are signed and count texels; the 4 scales them to bytes.
MMC_AVX2 V gather(const uint32_t* base, V index) {
    return _mm256_i32gather_epi32(reinterpret_cast<const int*>(base), index, 4);
}

/// Premultiplied source over destination, lanes 0..255.
MMC_AVX2 V over(V src, V dst) {
    // Selector 0xFF takes lane 3 four times, which copies each pixel's alpha over all its
    // channels.
    const V alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(src, 0xFF), 0xFF);
    const V ia = _mm256_sub_epi16(_mm256_set1_epi16(255), alpha);
    // Divides by 255 without a division: dst 200 and ia 127 give 25400, plus 128 is 25528, plus
    // its own upper byte 99 is 25627, and shifting gives 100, the rounded 99.6. The largest sum is
    // 65407, so 16 bits are enough.
    V t = _mm256_add_epi16(_mm256_mullo_epi16(dst, ia), _mm256_set1_epi16(128));
    t = _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);  // dst * ia / 255, rounded
    return _mm256_add_epi16(src, t);
}

/// Eight samples tinted and blended onto pixels px[0..7].
template <Blend B>
MMC_AVX2 void put(uint32_t* px, Wide src, bool plain, V tint) {
    // Tint factors are in 256ths: 128 turns 200 into 100, and 256 would change nothing, which is
    // what plain saves working out.
    if (!plain) src = {_mm256_srli_epi16(_mm256_mullo_epi16(src.low, tint), 8),
                       _mm256_srli_epi16(_mm256_mullo_epi16(src.high, tint), 8)};
    const V packed = narrow(src);
    auto* out = reinterpret_cast<V*>(px);
    if (_mm256_testz_si256(packed, packed)) return;  // zero pixels change nothing (a capture starts cleared)
    // A capture stores the source as it is and does not read what was there; blending comes later,
    // when the copy is drawn.
    if constexpr (B == Blend::Capture) {
        _mm256_storeu_si256(out, packed);
    } else {
        const V alphas = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
        // The test holds when all eight alphas are 255. The blend would then multiply the
        // destination by 0, so storing the source gives the same bytes without the read.
        if (B == Blend::Over && _mm256_testc_si256(packed, alphas)) return _mm256_storeu_si256(out, packed);
        const Wide dst = widen(_mm256_loadu_si256(out));
        if constexpr (B == Blend::Over)
            _mm256_storeu_si256(out, narrow({over(src.low, dst.low), over(src.high, dst.high)}));
        else  // lanes above 255 saturate as they are narrowed
            _mm256_storeu_si256(out, narrow({_mm256_add_epi16(src.low, dst.low), _mm256_add_epi16(src.high, dst.high)}));
    }
}

// Repeats the factors in the B G R A order of the widened lanes, one set per pixel.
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

/// step * n, wrapping as the positions do.
inline int32_t times(int32_t step, uint32_t n) { return static_cast<int32_t>(static_cast<uint32_t>(step) * n); }

/// Four pairs of side-by-side texels, pixels[at[i]] and pixels[at[i] + 1] for i = 0..3.
MMC_AVX2 V gatherPairs(const uint32_t* pixels, __m128i at) {
    // One 64-bit load fetches a texel and its right neighbour, halving the number of gathers. The
    // scale is 4, not 8, because indices count single texels. The texel after each index must be
    // readable too.
    return _mm256_i32gather_epi64(reinterpret_cast<const long long*>(pixels), at, 4);
}

/// Bilinear samples of two pixels from their texel pairs widened (one pixel per 128-bit
/// half: left texel in the low four lanes, right in the high), down the columns first.
MMC_AVX2 V samplePairs(V top, V bottom, V wy, V wx) {
    // Mixes top and bottom for the left and right texel at once. In wx the left lanes hold 256 - w
    // and the right ones w.
    const V v = lerp(top, bottom, wy);
    const V h = _mm256_mullo_epi16(v, wx);
    // Swapping the 64-bit halves adds the right texel's share to the left one's. The finished
    // pixel then stands in both halves, and the callers take the lower.
    return _mm256_srli_epi16(_mm256_add_epi16(h, _mm256_shuffle_epi32(h, _MM_SHUFFLE(1, 0, 3, 2))), 8);
}

/// Weights 0..255 of the pixels in 32-bit lanes k and k + 4, spread over the 128-bit halves.
template <int K>
MMC_AVX2 V spreadOne(V weights) {
    // Byte offset of 32-bit lane K. The shuffle works per 128-bit half, so the same offset also
    // reaches lane K + 4: K = 2 picks the weights of pixels 2 and 6.
    constexpr char b = static_cast<char>(4 * K);
    return _mm256_shuffle_epi8(weights, _mm256_setr_epi8(b, -128, b, -128, b, -128, b, -128, b, -128, b, -128, b, -128,
                                                         b, -128, b, -128, b, -128, b, -128, b, -128, b, -128, b, -128,
                                                         b, -128, b, -128));
}

/// As spreadOne, as the weights of the left (256 - w) and right (w) texels.
template <int K>
MMC_AVX2 V spreadAcross(V weights) {
    const V w = spreadOne<K>(weights);
    // Mask 0xF0 takes w for the upper four lanes of each half: a weight of 64 becomes 192 for the
    // left texel and 64 for the right. Weight 0 gives 256, which is why the lanes are 16 bits
    // wide.
    return _mm256_blend_epi16(_mm256_sub_epi16(_mm256_set1_epi16(256), w), w, 0xF0);
}

// For turned pictures, where both source coordinates change along the row. fx and fy are the
// position of pixel x, and the texel right of, below and diagonally below each position must be
// readable.
template <Blend B>
__attribute__((target("avx2"))) int bilinearSteps(const Look& look, uint32_t* row, int x, int to,
                                                  const uint32_t* pixels, ptrdiff_t stride, int32_t fx, int32_t fy,
                                                  int32_t stepX, int32_t stepY) {
    const V tint = tintOf(look);
    const V strideV = _mm256_set1_epi32(static_cast<int32_t>(stride));
    V px = ramp(fx, stepX), py = ramp(fy, stepY);
    // Positions advance by eight steps at a time. Integer addition loses nothing, so they equal
    // those a pixel-by-pixel walk would reach.
    const V nextX = _mm256_set1_epi32(times(stepX, 8)), nextY = _mm256_set1_epi32(times(stepY, 8));
    const uint32_t* below = pixels + stride;
    // Pixels 0, 1, 4, 5 and 2, 3, 6, 7: the order in which Wide holds them.
    const V order = _mm256_setr_epi32(0, 1, 4, 5, 2, 3, 6, 7);
    const V zero = _mm256_setzero_si256();
    // Runs while a full group fits: from x = 10 to 30 it paints 10..17 and 18..25, then returns
    // 26.
    for (; x + 7 <= to; x += 8, px = _mm256_add_epi32(px, nextX), py = _mm256_add_epi32(py, nextY)) {
        // Texel index row * stride + column, worked out in 32 bits, so it has to fit in them. The
        // shift keeps the sign, which rounds a negative position down.
        const V at = _mm256_permutevar8x32_epi32(
            _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(py, 16), strideV), _mm256_srai_epi32(px, 16)), order);
        const __m128i atLow = _mm256_castsi256_si128(at), atHigh = _mm256_extracti128_si256(at, 1);
        const V topLow = gatherPairs(pixels, atLow), topHigh = gatherPairs(pixels, atHigh);
        const V bottomLow = gatherPairs(below, atLow), bottomHigh = gatherPairs(below, atHigh);
        // The weights keep the plain pixel order, unlike the indices; spreadOne and spreadAcross
        // pick the lanes that belong to each pair.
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
        // Joining the lower halves gives pixels 0, 1, 4, 5 and 2, 3, 6, 7, the layout put expects.
        put<B>(row + x, {_mm256_unpacklo_epi64(p04, p15), _mm256_unpacklo_epi64(p26, p37)}, look.plain, tint);
    }
    return x;
}

// For rows whose source y is constant: the caller has already chosen the two texel rows and the
// weight wy between them, so just x advances. row1 is the row weighted by wy, row0 the one
// weighted by 256 - wy.
template <Blend B>
__attribute__((target("avx2"))) int betweenRowsSteps(const Look& look, uint32_t* row, int x, int to,
                                                     const uint32_t* row0, const uint32_t* row1, uint32_t wy,
                                                     int32_t fx, int32_t stepX) {
    const V tint = tintOf(look);
    // One weight serves the whole span, so it is spread once, outside the loop.
    const Wide down = spread(_mm256_set1_epi32(static_cast<int32_t>(wy)));
    V px = ramp(fx, stepX);
    const V next = _mm256_set1_epi32(times(stepX, 8));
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
    const V next = _mm256_set1_epi32(times(stepX, 8));
    for (; x + 7 <= to; x += 8, px = _mm256_add_epi32(px, next)) {
        const V at = _mm256_srai_epi32(px, 16);
        const Wide s = lerp(widen(gather(texels, at)), widen(gather(texels + 1, at)), spread(weightsOf(px)));
        put<B>(row + x, s, look.plain, tint);
    }
    return x;
}

__attribute__((target("avx2"))) int overRowSteps(uint32_t* row, const uint32_t* source, int x, int to) {
    const V alphas = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    for (; x + 7 <= to; x += 8) {
        const V src = _mm256_loadu_si256(reinterpret_cast<const V*>(source + x));
        if (_mm256_testz_si256(src, src)) continue;  // clear pixels change nothing
        auto* out = reinterpret_cast<V*>(row + x);
        if (_mm256_testc_si256(src, alphas)) {
            _mm256_storeu_si256(out, src);
            continue;
        }
        const Wide s = widen(src), d = widen(_mm256_loadu_si256(out));
        _mm256_storeu_si256(out, narrow({over(s.low, d.low), over(s.high, d.high)}));
    }
    return x;
}

#undef MMC_AVX2

// --- sixteen pixels a step, with 512-bit vectors: the same steps as above, four 128-bit
// lanes where those have two. Only turned rows use them, the bulk of a busy frame.

#define MMC_AVX512 __attribute__((target("avx512f,avx512bw"), always_inline)) inline

using Z = __m512i;

// The arithmetic must match the 256-bit lerp, truncation included, or the bytes would depend on
// the step width.
MMC_AVX512 Z lerp(Z a, Z b, Z w) {
    const Z iw = _mm512_sub_epi16(_mm512_set1_epi16(256), w);
    return _mm512_srli_epi16(_mm512_add_epi16(_mm512_mullo_epi16(a, iw), _mm512_mullo_epi16(b, w)), 8);
}

// _MM_PERM_BADC is the same swap of 64-bit halves as in the 256-bit version, here in four lanes.
MMC_AVX512 Z samplePairs(Z top, Z bottom, Z wy, Z wx) {
    const Z h = _mm512_mullo_epi16(lerp(top, bottom, wy), wx);
    return _mm512_srli_epi16(_mm512_add_epi16(h, _mm512_shuffle_epi32(h, _MM_PERM_BADC)), 8);
}

template <int K>
MMC_AVX512 Z spreadOne(Z weights) {
    // Each 16-bit half of the constant is 0x80, which writes a zero byte, above the offset 4 * K:
    // K = 2 gives 0x80088008. The same pattern serves all four 128-bit lanes and so picks pixels
    // K, K + 4, K + 8 and K + 12.
    return _mm512_shuffle_epi8(weights, _mm512_set1_epi32(static_cast<int32_t>(0x80008000u | (4 * K) << 16 | 4 * K)));
}

template <int K>
MMC_AVX512 Z spreadAcross(Z weights) {
    const Z w = spreadOne<K>(weights);
    // One mask bit per 16-bit lane; a set bit takes w, so lanes 4..7 of each group of eight get
    // the right texel's weight.
    return _mm512_mask_blend_epi16(0xF0F0F0F0u, _mm512_sub_epi16(_mm512_set1_epi16(256), w), w);
}

// Same rounding as the 256-bit over, so both widths give equal bytes.
MMC_AVX512 Z over(Z src, Z dst) {
    const Z alpha = _mm512_shufflehi_epi16(_mm512_shufflelo_epi16(src, 0xFF), 0xFF);
    const Z ia = _mm512_sub_epi16(_mm512_set1_epi16(255), alpha);
    Z t = _mm512_add_epi16(_mm512_mullo_epi16(dst, ia), _mm512_set1_epi16(128));
    t = _mm512_srli_epi16(_mm512_add_epi16(t, _mm512_srli_epi16(t, 8)), 8);
    return _mm512_add_epi16(src, t);
}


MMC_AVX512 Z gatherPairs(const uint32_t* pixels, __m256i at) {
    return _mm512_i32gather_epi64(at, reinterpret_cast<const long long*>(pixels), 4);
}

/// As gatherPairs for the lanes in `lanes` only; the others are zero and read nothing.
MMC_AVX512 Z gatherPairs(const uint32_t* pixels, __m256i at, __mmask8 lanes) {
    return _mm512_mask_i32gather_epi64(_mm512_setzero_si512(), lanes, at, reinterpret_cast<const long long*>(pixels), 4);
}

/// The tint of two pixels' lanes in each 128-bit lane.
MMC_AVX512 Z tintWider(const Look& l) {
    return _mm512_broadcast_i32x4(_mm_setr_epi16(static_cast<short>(l.b), static_cast<short>(l.g), static_cast<short>(l.r),
                                                 static_cast<short>(l.a), static_cast<short>(l.b), static_cast<short>(l.g),
                                                 static_cast<short>(l.r), static_cast<short>(l.a)));
}

/// Sixteen samples (as the unpacked halves `low` and `high`) tinted and blended onto the pixels
/// px[i] with bit i of `shown` set; the others are neither read nor written.
template <Blend B>
MMC_AVX512 void put(uint32_t* px, Z low, Z high, bool plain, Z tint, __mmask16 shown = 0xFFFF) {
    if (!plain) {
        low = _mm512_srli_epi16(_mm512_mullo_epi16(low, tint), 8);
        high = _mm512_srli_epi16(_mm512_mullo_epi16(high, tint), 8);
    }
    const Z packed = _mm512_packus_epi16(low, high);
    if (_mm512_mask_test_epi32_mask(shown, packed, packed) == 0) return;
    if constexpr (B == Blend::Capture) return _mm512_mask_storeu_epi32(px, shown, packed);
    const Z alphas = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
    if (B == Blend::Over && _mm512_mask_cmpneq_epi32_mask(shown, _mm512_and_si512(packed, alphas), alphas) == 0)
        return _mm512_mask_storeu_epi32(px, shown, packed);
    const Z dst = _mm512_maskz_loadu_epi32(shown, px), zero = _mm512_setzero_si512();
    const Z dstLow = _mm512_unpacklo_epi8(dst, zero), dstHigh = _mm512_unpackhi_epi8(dst, zero);
    if constexpr (B == Blend::Over)
        _mm512_mask_storeu_epi32(px, shown, _mm512_packus_epi16(over(low, dstLow), over(high, dstHigh)));
    else
        _mm512_mask_storeu_epi32(px, shown,
                                 _mm512_packus_epi16(_mm512_add_epi16(low, dstLow), _mm512_add_epi16(high, dstHigh)));
}

template <Blend B>
__attribute__((target("avx512f,avx512bw"))) int bilinearWiderSteps(const Look& look, uint32_t* row, int x, int to,
                                                                   const uint32_t* pixels, ptrdiff_t stride, int32_t fx,
                                                                   int32_t fy, int32_t stepX, int32_t stepY) {
    const Z lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    Z px = _mm512_add_epi32(_mm512_set1_epi32(fx), _mm512_mullo_epi32(lane, _mm512_set1_epi32(stepX)));
    Z py = _mm512_add_epi32(_mm512_set1_epi32(fy), _mm512_mullo_epi32(lane, _mm512_set1_epi32(stepY)));
    const Z nextX = _mm512_set1_epi32(times(stepX, 16)), nextY = _mm512_set1_epi32(times(stepY, 16));
    const Z strideZ = _mm512_set1_epi32(static_cast<int32_t>(stride)), zero = _mm512_setzero_si512();
    const Z byte = _mm512_set1_epi32(255);
    const Z tint = tintWider(look);
    // Pixels 0, 1, 4, 5, 8, 9, 12, 13 and 2, 3, 6, 7, 10, 11, 14, 15: in each 128-bit lane two
    // of the first set and two of the second, as packing puts them back in order.
    const Z order = _mm512_setr_epi32(0, 1, 4, 5, 8, 9, 12, 13, 2, 3, 6, 7, 10, 11, 14, 15);
    const uint32_t* below = pixels + stride;
    for (; x <= to; x += 16, px = _mm512_add_epi32(px, nextX), py = _mm512_add_epi32(py, nextY)) {
        const Z at = _mm512_permutexvar_epi32(
            order, _mm512_add_epi32(_mm512_mullo_epi32(_mm512_srai_epi32(py, 16), strideZ), _mm512_srai_epi32(px, 16)));
        const __m256i atLow = _mm512_castsi512_si256(at), atHigh = _mm512_extracti64x4_epi64(at, 1);
        // The last step may hold fewer than sixteen pixels: samples past `to` are not read.
        const __mmask16 lanes = _mm512_cmplt_epi32_mask(order, _mm512_set1_epi32(to - x + 1));
        const bool all = x + 15 <= to;
        const auto low8 = static_cast<__mmask8>(lanes), high8 = static_cast<__mmask8>(lanes >> 8);
        const Z topLow = all ? gatherPairs(pixels, atLow) : gatherPairs(pixels, atLow, low8);
        const Z topHigh = all ? gatherPairs(pixels, atHigh) : gatherPairs(pixels, atHigh, high8);
        const Z bottomLow = all ? gatherPairs(below, atLow) : gatherPairs(below, atLow, low8);
        const Z bottomHigh = all ? gatherPairs(below, atHigh) : gatherPairs(below, atHigh, high8);
        const Z wx = _mm512_and_si512(_mm512_srli_epi32(px, 8), byte), wy = _mm512_and_si512(_mm512_srli_epi32(py, 8), byte);
        const Z p0 = samplePairs(_mm512_unpacklo_epi8(topLow, zero), _mm512_unpacklo_epi8(bottomLow, zero),
                                 spreadOne<0>(wy), spreadAcross<0>(wx));
        const Z p1 = samplePairs(_mm512_unpackhi_epi8(topLow, zero), _mm512_unpackhi_epi8(bottomLow, zero),
                                 spreadOne<1>(wy), spreadAcross<1>(wx));
        const Z p2 = samplePairs(_mm512_unpacklo_epi8(topHigh, zero), _mm512_unpacklo_epi8(bottomHigh, zero),
                                 spreadOne<2>(wy), spreadAcross<2>(wx));
        const Z p3 = samplePairs(_mm512_unpackhi_epi8(topHigh, zero), _mm512_unpackhi_epi8(bottomHigh, zero),
                                 spreadOne<3>(wy), spreadAcross<3>(wx));
        const Z low = _mm512_unpacklo_epi64(p0, p1), high = _mm512_unpacklo_epi64(p2, p3);
        put<B>(row + x, low, high, look.plain, tint, static_cast<__mmask16>(all ? 0xFFFFu : (1u << (to - x + 1)) - 1));
    }
    return to + 1;
}

template <Blend B>
__attribute__((target("avx512f,avx512bw"))) int alongRowWiderSteps(const Look& look, uint32_t* row, int x, int to,
                                                                  const uint32_t* texels, int32_t fx, int32_t stepX,
                                                                  int32_t highest) {
    const Z lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    Z px = _mm512_add_epi32(_mm512_set1_epi32(fx), _mm512_mullo_epi32(lane, _mm512_set1_epi32(stepX)));
    const Z next = _mm512_set1_epi32(times(stepX, 16)), byte = _mm512_set1_epi32(255), zero = _mm512_setzero_si512();
    const Z top = _mm512_set1_epi32(highest);
    const Z tint = tintWider(look);
    // Unpacking a 128-bit lane's bytes widens its pixels 0, 1 (low) and 2, 3 (high): each
    // 16-bit lane takes the weight of its pixel.
    const Z spreadLow = _mm512_broadcast_i32x4(_mm_setr_epi8(0, -128, 0, -128, 0, -128, 0, -128, 4, -128, 4, -128, 4,
                                                             -128, 4, -128));
    const Z spreadHigh = _mm512_broadcast_i32x4(_mm_setr_epi8(8, -128, 8, -128, 8, -128, 8, -128, 12, -128, 12, -128,
                                                              12, -128, 12, -128));
    for (; x <= to; x += 16, px = _mm512_add_epi32(px, next)) {
        // The last step may hold fewer than sixteen pixels: samples past `to` are not read.
        const bool all = x + 15 <= to;
        const auto shown = static_cast<__mmask16>(all ? 0xFFFFu : (1u << (to - x + 1)) - 1);
        const Z p = _mm512_min_epi32(_mm512_max_epi32(px, zero), top);
        const Z at = _mm512_srai_epi32(p, 16);
        // The step's first and last texels (the positions only rise or only fall): when its
        // texels and their right neighbours fit in 32, two loads and permutes fetch them for
        // less than gathering (the loads are masked to the texels gathering would read).
        const int first = _mm512_cvtsi512_si32(at);
        const int last = _mm512_cvtsi512_si32(_mm512_permutexvar_epi32(_mm512_set1_epi32(all ? 15 : to - x), at));
        const int base = std::min(first, last);
        Z left, right;
        if (const int span = std::max(first, last) - base; span <= 30) {
            const int readable = span + 2;  // texels[base..]: just those a gather would read
            const auto upTo = [](int n) { return static_cast<__mmask16>(n >= 16 ? 0xFFFFu : n <= 0 ? 0u : (1u << n) - 1); };
            const Z a = _mm512_maskz_loadu_epi32(upTo(readable), texels + base);
            const Z b = _mm512_maskz_loadu_epi32(upTo(readable - 16), texels + base + 16);
            const Z index = _mm512_sub_epi32(at, _mm512_set1_epi32(base));
            left = _mm512_permutex2var_epi32(a, index, b);
            right = _mm512_permutex2var_epi32(a, _mm512_add_epi32(index, _mm512_set1_epi32(1)), b);
        } else {
            left = _mm512_mask_i32gather_epi32(zero, shown, at, texels, 4);
            right = _mm512_mask_i32gather_epi32(zero, shown, at, texels + 1, 4);
        }
        const Z w = _mm512_and_si512(_mm512_srli_epi32(p, 8), byte);
        const Z low = lerp(_mm512_unpacklo_epi8(left, zero), _mm512_unpacklo_epi8(right, zero), _mm512_shuffle_epi8(w, spreadLow));
        const Z high = lerp(_mm512_unpackhi_epi8(left, zero), _mm512_unpackhi_epi8(right, zero), _mm512_shuffle_epi8(w, spreadHigh));
        put<B>(row + x, low, high, look.plain, tint, shown);
    }
    return to + 1;
}

__attribute__((target("avx512f,avx512bw"))) int overRowWiderSteps(uint32_t* row, const uint32_t* source, int x,
                                                                  int to) {
    const Z alphas = _mm512_set1_epi32(static_cast<int>(0xFF000000u)), zero = _mm512_setzero_si512();
    for (; x + 15 <= to; x += 16) {
        const Z src = _mm512_loadu_si512(source + x);
        if (_mm512_test_epi32_mask(src, src) == 0) continue;
        if (_mm512_cmpneq_epi32_mask(_mm512_and_si512(src, alphas), alphas) == 0) {
            _mm512_storeu_si512(row + x, src);
            continue;
        }
        const Z dst = _mm512_loadu_si512(row + x);
        _mm512_storeu_si512(row + x, _mm512_packus_epi16(over(_mm512_unpacklo_epi8(src, zero), _mm512_unpacklo_epi8(dst, zero)),
                                                         over(_mm512_unpackhi_epi8(src, zero), _mm512_unpackhi_epi8(dst, zero))));
    }
    return x;
}

#undef MMC_AVX512

/// Calls steps with the blend as a compile-time constant (std::integral_constant).
template <class Steps>
auto byBlend(Blend blend, const Steps& steps) {
    // The blend is looked up once per span, so the pixel loops carry no branch on it. A value
    // outside the cases is drawn as Over.
    switch (blend) {
        case Blend::Add: return steps(std::integral_constant<Blend, Blend::Add>{});
        case Blend::Capture: return steps(std::integral_constant<Blend, Blend::Capture>{});
        case Blend::Over: break;
    }
    return steps(std::integral_constant<Blend, Blend::Over>{});
}

}  // namespace

// Both sets are needed: the gathers and 32-bit steps are in avx512f, the 16-bit lane arithmetic
// and byte shuffles in avx512bw.
bool supportedWider() {
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    return has;
}

// Returns x unchanged when fewer than sixteen pixels remain, so short spans need no check
// beforehand.
int bilinearWider(const Look& look, uint32_t* row, int x, int to, const uint32_t* pixels, ptrdiff_t stride, int32_t fx,
                  int32_t fy, int32_t stepX, int32_t stepY) {
    return byBlend(look.blend, [&](auto b) {
        return bilinearWiderSteps<decltype(b)::value>(look, row, x, to, pixels, stride, fx, fy, stepX, stepY);
    });
}

int bilinear(const Look& look, uint32_t* row, int x, int to, const uint32_t* pixels, ptrdiff_t stride, int32_t fx,
             int32_t fy, int32_t stepX, int32_t stepY) {
    return byBlend(look.blend, [&](auto b) {
        return bilinearSteps<decltype(b)::value>(look, row, x, to, pixels, stride, fx, fy, stepX, stepY);
    });
}

// wy must lie in 0..255, since spread takes just the low byte of each weight.
int betweenRows(const Look& look, uint32_t* row, int x, int to, const uint32_t* row0, const uint32_t* row1,
                uint32_t wy, int32_t fx, int32_t stepX) {
    return byBlend(look.blend, [&](auto b) {
        return betweenRowsSteps<decltype(b)::value>(look, row, x, to, row0, row1, wy, fx, stepX);
    });
}

int alongRowWider(const Look& look, uint32_t* row, int x, int to, const uint32_t* texels, int32_t fx, int32_t stepX,
                  int32_t highest) {
    return byBlend(look.blend, [&](auto b) {
        return alongRowWiderSteps<decltype(b)::value>(look, row, x, to, texels, fx, stepX, highest);
    });
}

int alongRow(const Look& look, uint32_t* row, int x, int to, const uint32_t* texels, int32_t fx, int32_t stepX) {
    return byBlend(look.blend,
                   [&](auto b) { return alongRowSteps<decltype(b)::value>(look, row, x, to, texels, fx, stepX); });
}

int overRow(uint32_t* row, const uint32_t* source, int x, int to) { return overRowSteps(row, source, x, to); }

int overRowWider(uint32_t* row, const uint32_t* source, int x, int to) {
    return overRowWiderSteps(row, source, x, to);
}

#else  // no wide vectors here: the blitter never calls these

bool supported() { return false; }
bool supportedWider() { return false; }
int bilinearWider(const Look&, uint32_t*, int x, int, const uint32_t*, ptrdiff_t, int32_t, int32_t, int32_t,
                  int32_t) {
    return x;
}
int bilinear(const Look&, uint32_t*, int x, int, const uint32_t*, ptrdiff_t, int32_t, int32_t, int32_t, int32_t) {
    return x;
}
int betweenRows(const Look&, uint32_t*, int x, int, const uint32_t*, const uint32_t*, uint32_t, int32_t, int32_t) {
    return x;
}
int alongRow(const Look&, uint32_t*, int x, int, const uint32_t*, int32_t, int32_t) { return x; }
int alongRowWider(const Look&, uint32_t*, int x, int, const uint32_t*, int32_t, int32_t, int32_t) { return x; }
int overRow(uint32_t*, const uint32_t*, int x, int) { return x; }
int overRowWider(uint32_t*, const uint32_t*, int x, int) { return x; }

#endif

}  // namespace engine::wide

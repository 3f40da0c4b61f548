#include "engine/render/cairo/quad_blitter.h"

#include "engine/render/cairo/pixel_math.h"
#include "engine/render/cairo/row_limits.h"
#include "engine/render/cairo/wide_spans.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace engine {
namespace {

using namespace pixel;

/// Sample positions in 16.16 fixed point, wide enough that stepping along any row cannot overflow.
using Fixed = int64_t;

/// v as an int within lo..hi. Transforms can be absurd (a layer scaled millions of times),
/// so no double is converted before it is known to fit; NaN gives lo.
inline int clampToInt(double v, int lo, int hi) { return v >= lo ? (v <= hi ? static_cast<int>(v) : hi) : lo; }

using rows::ceilWithin;
using rows::floorWithin;

// --- blend factors ------------------------------------------------------------------

/// Capture stores the source pixels that Over would lay over the target (see captureQuad).
enum class Mode { Over, Add, General, Capture };

Mode modeOf(BlendFunc b) {
    // Sources are premultiplied, so a source factor of src-alpha is already applied.
    const bool sourceAsIs = b.src == BlendFactor::One || b.src == BlendFactor::SrcAlpha;
    if (sourceAsIs && b.dst == BlendFactor::OneMinusSrcAlpha) return Mode::Over;
    if (sourceAsIs && b.dst == BlendFactor::One) return Mode::Add;
    return Mode::General;
}

struct Rgba {
    float r, g, b, a;
};

inline Rgba unpack(uint32_t p) {
    constexpr float k = 1.0f / 255.0f;
    return {((p >> 16) & 255) * k, ((p >> 8) & 255) * k, (p & 255) * k, (p >> 24) * k};
}

inline uint32_t pack(const Rgba& c) {
    auto q = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return (q(c.a) << 24) | (q(c.r) << 16) | (q(c.g) << 8) | q(c.b);
}

/// The factor for one channel: c picks the colour channel (or alpha) of source and destination.
inline float factor(BlendFactor f, float sc, float sa, float dc, float da) {
    switch (f) {
        case BlendFactor::Zero: return 0;
        case BlendFactor::One: return 1;
        case BlendFactor::SrcColor: return sc;
        case BlendFactor::OneMinusSrcColor: return 1 - sc;
        case BlendFactor::SrcAlpha: return sa;
        case BlendFactor::OneMinusSrcAlpha: return 1 - sa;
        case BlendFactor::DstAlpha: return da;
        case BlendFactor::OneMinusDstAlpha: return 1 - da;
        case BlendFactor::DstColor: return dc;
        case BlendFactor::OneMinusDstColor: return 1 - dc;
    }
    return 1;
}

/// src * srcFactor + dst * dstFactor, then only `coverage` (0..256) of the way from dst.
uint32_t blendGeneral(uint32_t src, uint32_t dst, BlendFunc f, uint32_t coverage) {
    const Rgba s = unpack(src), d = unpack(dst);
    const BlendFactor sf = f.src == BlendFactor::SrcAlpha ? BlendFactor::One : f.src;
    auto channel = [&](float sc, float dc) {
        return sc * factor(sf, sc, s.a, dc, d.a) + dc * factor(f.dst, sc, s.a, dc, d.a);
    };
    Rgba r{channel(s.r, d.r), channel(s.g, d.g), channel(s.b, d.b), channel(s.a, d.a)};
    if (coverage < 256) {
        const float c = coverage / 256.0f;
        r = {d.r + (r.r - d.r) * c, d.g + (r.g - d.g) * c, d.b + (r.b - d.b) * c, d.a + (r.a - d.a) * c};
    }
    return pack(r);
}

// --- sources ----------------------------------------------------------------------

/// Multipliers for the source colour (0..256 each): tint times opacity.
struct Modulation {
    uint32_t r = 256, g = 256, b = 256, a = 256;
    bool uniform = true;  // all four equal: one packed multiply does
    [[gnu::always_inline]] uint32_t apply(uint32_t p, uint32_t coverage) const {
        if (uniform) {
            const uint32_t m = (a * coverage) >> 8;
            return m >= 256 ? p : scale(p, m);
        }
        const uint32_t ma = (a * coverage) >> 8, mr = (r * coverage) >> 8, mg = (g * coverage) >> 8,
                       mb = (b * coverage) >> 8;
        return ((((p >> 24) * ma) >> 8) << 24) | (((((p >> 16) & 255) * mr) >> 8) << 16) |
               (((((p >> 8) & 255) * mg) >> 8) << 8) | (((p & 255) * mb) >> 8);
    }
    /// The modulation whose apply(p, 256) is this one's apply(p, coverage), for every p.
    Modulation atCoverage(uint32_t coverage) const {
        return {(r * coverage) >> 8, (g * coverage) >> 8, (b * coverage) >> 8, (a * coverage) >> 8, uniform};
    }
};

/// Bilinear samples at 16.16 fixed-point texel positions (texel centres at whole numbers),
/// clamped to the allowed texels.
struct Sampler {
    const uint32_t* pixels;
    int stride;
    int32_t minX, maxX, minY, maxY;
    [[gnu::always_inline]] uint32_t fetch(Fixed sampleX, Fixed sampleY) const {
        const auto fx = static_cast<int32_t>(std::clamp<Fixed>(sampleX, Fixed{minX} << 16, Fixed{maxX} << 16));
        const auto fy = static_cast<int32_t>(std::clamp<Fixed>(sampleY, Fixed{minY} << 16, Fixed{maxY} << 16));
        const int32_t x0 = fx >> 16, y0 = fy >> 16;
        const uint32_t wx = (static_cast<uint32_t>(fx) >> 8) & 255, wy = (static_cast<uint32_t>(fy) >> 8) & 255;
        const uint32_t* row0 = pixels + static_cast<ptrdiff_t>(y0) * stride;
        if ((wx | wy) == 0) return row0[x0];
        const int32_t x1 = std::min(x0 + 1, maxX);
        const uint32_t* row1 = row0 + (y0 < maxY ? stride : 0);
        // Edges of pictures are mostly clear: no blending needed there.
        if ((row0[x0] | row0[x1] | row1[x0] | row1[x1]) == 0) return 0;
        // Down the columns first, then along the row: the order the pixel pairs blend in, so a
        // pixel comes out the same whether it is drawn alone or in a pair.
        return lerp(lerp(row0[x0], row1[x0], wy), lerp(row0[x1], row1[x1], wy), wx);
    }
#if MMC_PIXEL_PAIRS
    /// fetch's sample in the low four lanes (the same bytes: bilinear blends as lerp does).
    [[gnu::always_inline]] Lanes8 lanesAt(Fixed sampleX, Fixed sampleY) const {
        const auto sx = static_cast<int32_t>(std::clamp<Fixed>(sampleX, Fixed{minX} << 16, Fixed{maxX} << 16));
        const auto sy = static_cast<int32_t>(std::clamp<Fixed>(sampleY, Fixed{minY} << 16, Fixed{maxY} << 16));
        const int32_t x0 = sx >> 16, y0 = sy >> 16;
        const uint32_t* row0 = pixels + static_cast<ptrdiff_t>(y0) * stride + x0;
        const uint32_t* row1 = row0 + (y0 < maxY ? stride : 0);
        return bilinear(row0, row1, x0 < maxX, static_cast<uint16_t>((sx >> 8) & 255),
                        static_cast<uint16_t>((sy >> 8) & 255));
    }
#endif
};

/// An affine map in double precision: sample positions must come out exact for
/// pictures drawn pixel for pixel, or every pixel would be blended with its neighbour.
struct Map {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Map() = default;
    Map(const Affine& m) : a(m.a), b(m.b), c(m.c), d(m.d), tx(m.tx), ty(m.ty) {}
    Map(double a_, double b_, double c_, double d_, double tx_, double ty_)
        : a(a_), b(b_), c(c_), d(d_), tx(tx_), ty(ty_) {}
    Map operator*(const Map& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    double det() const { return a * d - b * c; }
    Map inverse() const {
        const double id = 1.0 / det();
        return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
    }
};

using rows::Edge;

using rows::CropLimits;

/// How much of a pixel the quad covers (0..256), from the four edge values at its centre:
/// along each axis the share between the two opposite sides.
[[gnu::always_inline]] inline uint32_t coverageOf(const float e[4]) {
    auto axis = [](float near, float far) {
        return std::clamp(std::min(near, 1.0f) + std::min(far, 1.0f) - 1.0f, 0.0f, 1.0f);
    };
    return static_cast<uint32_t>(axis(e[0], e[1]) * axis(e[2], e[3]) * 256.0f + 0.5f);
}

struct Setup {
    const PixelBuffer* target;
    const Quad* quad;
    Edge edges[4];
    Map toSample;  // pixel centre to sampler position (texel centres at whole numbers)
    Sampler sampler;
    Modulation modulation;
    uint32_t solid = 0;  // premultiplied colour of a plain fill
    /// The part of the quad whose samples can be visible (see cropToVisible), or null when
    /// not cropped. Held by the quad's Prepared: a Setup is copied for every band it paints.
    const CropLimits* crop = nullptr;
    /// The columns that may be painted (the rest of each row is left as it is).
    int clipFrom = 0, clipTo = 0;
    PixelSteps steps = PixelSteps::Single;
    /// How much each edge distance changes from one pixel to the next along a row, in float.
    float edgeSteps[4] = {};
    rows::Reciprocals reciprocals = {};  // of the edges' slopes along a row
};

/// The four edge distances at the pixel centre (x, y) in float, each first kept within
/// float's range: static_cast<float>(std::clamp(edges[i].at(x, y), -1e9, 1e9)), two at a time.
[[gnu::always_inline]] inline void edgeDistancesAt(const Edge (&edges)[4], double x, double y, float out[4]) {
#if MMC_PIXEL_PAIRS
    const __m128d px = _mm_set1_pd(x), py = _mm_set1_pd(y), low = _mm_set1_pd(-1e9), high = _mm_set1_pd(1e9);
    for (int i = 0; i < 4; i += 2) {
        const Edge &a = edges[i], &b = edges[i + 1];
        const __m128d v = _mm_add_pd(_mm_add_pd(_mm_mul_pd(_mm_set_pd(b.ax, a.ax), px), _mm_mul_pd(_mm_set_pd(b.ay, a.ay), py)),
                                     _mm_set_pd(b.c, a.c));
        // max(low, v) and min(high, .) keep a NaN as std::clamp does: it is their second operand.
        const __m128 f = _mm_cvtpd_ps(_mm_min_pd(high, _mm_max_pd(low, v)));
        _mm_storel_pi(reinterpret_cast<__m64*>(out + i), f);
    }
#else
    for (int i = 0; i < 4; ++i) out[i] = static_cast<float>(std::clamp(edges[i].at(x, y), -1e9, 1e9));
#endif
}

PixelSteps widestSupported() {
    if (wide::supported()) return wide::supportedWider() ? PixelSteps::Wider : PixelSteps::Wide;
#if MMC_PIXEL_PAIRS
    return PixelSteps::Pairs;
#else
    return PixelSteps::Single;
#endif
}

std::atomic<PixelSteps> g_pixelSteps{widestSupported()};

/// The blend and tint of a span drawn eight pixels a step (never a general blend).
inline wide::Look wideLook(const Setup& s, Mode m) {
    const Modulation& mod = s.modulation;
    return {m == Mode::Over ? wide::Blend::Over : m == Mode::Add ? wide::Blend::Add : wide::Blend::Capture,
            static_cast<uint16_t>(mod.b), static_cast<uint16_t>(mod.g), static_cast<uint16_t>(mod.r),
            static_cast<uint16_t>(mod.a), mod.uniform && mod.a >= 256};
}

/// Fixed-point positions known to lie within a picture fit in 32 bits.
inline int32_t narrowFixed(Fixed f) { return static_cast<int32_t>(f); }

/// A fetched texel tinted, faded by coverage and blended normally or additively onto *px, as plot does.
template <Mode M>
[[gnu::always_inline]] inline void blendTexel(const Setup& s, uint32_t* px, uint32_t texel, uint32_t coverage) {
    static_assert(M == Mode::Over || M == Mode::Add);
    const uint32_t src = s.modulation.apply(texel, coverage);
    if (src) *px = M == Mode::Over ? over(src, *px) : addSaturated(src, *px);
}

template <bool Textured, Mode M>
[[gnu::always_inline]] inline void plot(const Setup& s, uint32_t* px, Fixed fx, Fixed fy, uint32_t coverage) {
    uint32_t src;
    if constexpr (Textured) {
        src = s.sampler.fetch(fx, fy);
        src = s.modulation.apply(src, M == Mode::General ? 256 : coverage);
    } else {
        src = M == Mode::General || coverage >= 256 ? s.solid : scale(s.solid, coverage);
    }
    if constexpr (M == Mode::Over) {
        if (src) *px = over(src, *px);
    } else if constexpr (M == Mode::Add) {
        if (src) *px = addSaturated(src, *px);
    } else if constexpr (M == Mode::Capture) {
        *px = src;
    } else {
        *px = blendGeneral(src, *px, s.quad->blend, coverage);
    }
}

template <Mode M>
void pairSpan(const Setup& s, uint32_t* row, int from, int to, const uint32_t* shown, bool plain);

/// A row drawn texel for texel (no scaling, no turn, whole-pixel offset): no filtering needed.
template <Mode M>
void copySpan(const Setup& s, uint32_t* row, int from, int to, int texelX, int texelY) {
    const Sampler& t = s.sampler;
    const uint32_t* texels = t.pixels + static_cast<ptrdiff_t>(std::clamp(texelY, t.minY, t.maxY)) * t.stride;
    // Texels outside the allowed ones repeat the edge: those few pixels go one by one.
    auto single = [&](int x, int tx) {
        const uint32_t src = s.modulation.apply(texels[std::clamp(tx, t.minX, t.maxX)], 256);
        if constexpr (M == Mode::Over) {
            if (src) row[x] = over(src, row[x]);
        } else if constexpr (M == Mode::Add) {
            if (src) row[x] = addSaturated(src, row[x]);
        } else if constexpr (M == Mode::Capture) {
            row[x] = src;
        } else {
            row[x] = blendGeneral(src, row[x], s.quad->blend, 256);
        }
    };
    while (from <= to && texelX < t.minX) single(from++, texelX++);
    while (to >= from && texelX + (to - from) > t.maxX) single(to, texelX + (to - from)), --to;
    if (from > to) return;
    const Modulation& mod = s.modulation;
    const bool plain = mod.uniform && mod.a >= 256;
    if constexpr (M == Mode::Over || M == Mode::Capture) {
        if (plain && s.quad->texture->opaque) {
            std::memcpy(row + from, texels + texelX, static_cast<size_t>(to - from + 1) * 4);
            return;
        }
    }
    if constexpr (M == Mode::General) {
        const uint32_t* src = texels + texelX;
        for (int x = from; x <= to; ++x) row[x] = blendGeneral(mod.apply(*src++, 256), row[x], s.quad->blend, 256);
        return;
    } else {
        // Pixel x shows texel texelX + (x - from); every pixel comes out the same whichever way
        // it is drawn (alone, in a pair, copied), so the row may be cut anywhere.
        const int shift = texelX - from;
        if (const RowRuns* runs = s.quad->texture->runs) {
            const auto r = static_cast<size_t>(std::clamp(texelY, t.minY, t.maxY));
            // Transparent texels change nothing: only those between the row's first and last others.
            from = std::max(from, runs->from[r] - shift);
            to = std::min(to, runs->to[r] - shift);
            if (from > to) return;
            if constexpr (M == Mode::Over || M == Mode::Capture) {
                const int a = std::max(from, runs->opaqueFrom[r] - shift), b = std::min(to, runs->opaqueTo[r] - shift);
                if (plain && a <= b) {
                    pairSpan<M>(s, row, from, a - 1, texels + shift, plain);
                    std::memcpy(row + a, texels + a + shift, static_cast<size_t>(b - a + 1) * 4);
                    return pairSpan<M>(s, row, b + 1, to, texels + shift, plain);
                }
            }
        }
        pairSpan<M>(s, row, from, to, texels + shift, plain);
    }
}

/// Pixels from..to of a copied row, pixel x showing shown[x], in pairs where it can.
template <Mode M>
void pairSpan(const Setup& s, uint32_t* row, int from, int to, const uint32_t* shown, bool plain) {
    const Modulation& mod = s.modulation;
    const uint32_t* src = shown + from;
    {
        int x = from;
#if MMC_PIXEL_PAIRS
        const Lanes8 m = lanes(static_cast<uint16_t>(mod.b), static_cast<uint16_t>(mod.g),
                               static_cast<uint16_t>(mod.r), static_cast<uint16_t>(mod.a));
        for (const int pairsTo = s.steps == PixelSteps::Single ? from : to; x < pairsTo; x += 2, src += 2) {
            uint32_t two[2];
            std::memcpy(two, src, 8);
            if ((two[0] | two[1]) == 0) continue;
            if ((M == Mode::Over || M == Mode::Capture) && plain && (two[0] & two[1]) >= 0xFF000000u) {
                std::memcpy(row + x, two, 8);
                continue;
            }
            Lanes8 in = widen(two);
            if (!plain) in = modulate(in, m);
            if constexpr (M == Mode::Capture) {
                narrowTo(row + x, in);
                continue;
            }
            const Lanes8 dst = widen(row + x);
            narrowTo(row + x, M == Mode::Over ? overLanes(in, dst) : addLanes(in, dst));
        }
#endif
        for (; x <= to; ++x) {
            const uint32_t p = mod.apply(shown[x], 256);
            if constexpr (M == Mode::Over) {
                if (p) row[x] = over(p, row[x]);
            } else if constexpr (M == Mode::Add) {
                if (p) row[x] = addSaturated(p, row[x]);
            } else {
                row[x] = p;
            }
        }
    }
}

/// Narrows [from, to] to the pixels x whose sample position f + step * (x - origin)
/// lies within [low, high): where no clamping is needed.
inline void keepWithin(int& from, int& to, int origin, Fixed f, Fixed step, Fixed low, Fixed high) {
    if (step == 0) {
        if (f < low || f >= high) to = from - 1;
        return;
    }
    auto ceilDiv = [](int64_t a, int64_t b) { return a / b + ((a % b != 0) && ((a > 0) == (b > 0))); };
    auto floorDiv = [](int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a > 0) != (b > 0))); };
    const Fixed start = f;
    // i = x - origin with low <= start + step * i < high.
    const int64_t first = step > 0 ? ceilDiv(low - start, step) : ceilDiv(high - 1 - start, step);
    const int64_t last = step > 0 ? floorDiv(high - 1 - start, step) : floorDiv(low - start, step);
    // Both ends stay within the old range, so a far-off first or last cannot wrap around.
    const int64_t newFrom = std::max<int64_t>(from, origin + first), newTo = std::min<int64_t>(to, origin + last);
    if (newFrom > newTo) {
        to = from - 1;
        return;
    }
    from = static_cast<int>(newFrom);
    to = static_cast<int>(newTo);
}

#if MMC_PIXEL_PAIRS
/// Two source pixels (lanes 0..255) tinted and blended onto two target pixels.
template <Mode M>
[[gnu::always_inline]] inline void blendPair(uint32_t* two, Lanes8 src, bool plain, Lanes8 m) {
    if (!plain) src = modulate(src, m);
    if (transparent(src)) return;
    if (M == Mode::Capture || (M == Mode::Over && opaque(src))) return narrowTo(two, src);
    const Lanes8 dst = widen(two);
    narrowTo(two, M == Mode::Over ? overLanes(src, dst) : addLanes(src, dst));
}

/// Pixels from..to of an upright row, pixel x sampled at fx + stepX * (x - from): eight or
/// more at a time by wideSteps(x, last, position of x), which returns the first pixel it did
/// not draw, where no sample needs clamping to low..high; in pairs elsewhere.
template <Mode M, class Sample, class Put, class WideSteps>
void uprightPixels(const Setup& s, uint32_t* row, int from, int to, Fixed fx, Fixed fy, Fixed stepX, Fixed low,
                   Fixed high, const Sample& sample, const Put& put, const WideSteps& wideSteps) {
    int x = from;
    const auto pairsUntil = [&](int end) {
        for (; x < end; x += 2, fx += 2 * stepX) put(row + x, join(sample(fx), sample(fx + stepX)));
    };
    if (s.steps >= PixelSteps::Wide) {
        int a = from, b = to;
        keepWithin(a, b, from, fx, stepX, low, high);
        if (b - a >= 7) {
            pairsUntil(a);
            const int done = wideSteps(x, b, fx);
            fx += stepX * (done - x);
            x = done;
        }
    }
    pairsUntil(to);
    if (x == to) plot<true, M>(s, row + x, fx, fy, 256);
}

/// A row through a picture that is scaled but not turned: every pixel samples the
/// same two texel rows, so they are blended once per texel, then along the row.
template <Mode M, class Put>
void uprightSpan(const Setup& s, uint32_t* row, int from, int to, Fixed fx, Fixed fy, Fixed stepX,
                 const Put& put) {
    const Sampler& t = s.sampler;
    const auto cy = static_cast<int32_t>(std::clamp<Fixed>(fy, Fixed{t.minY} << 16, Fixed{t.maxY} << 16));
    const int32_t y0 = cy >> 16;
    const uint32_t wy = (static_cast<uint32_t>(cy) >> 8) & 255;
    const uint32_t* r0 = t.pixels + static_cast<ptrdiff_t>(y0) * t.stride;
    const uint32_t* r1 = r0 + (y0 < t.maxY ? t.stride : 0);
    const Fixed last = fx + stepX * (to - from);
    const int lo = static_cast<int>(std::clamp<Fixed>(std::min(fx, last) >> 16, t.minX, t.maxX));
    const int hi = static_cast<int>(std::clamp<Fixed>((std::max(fx, last) >> 16) + 1, t.minX, t.maxX));
    if (hi - lo > 2 * (to - from + 1)) {
        // Shrunk to under half its size: blending every texel of the two rows would cost more
        // than blending only the two each sample reads (the picture is the same either way).
        const Fixed low = Fixed{t.minX} << 16, high = Fixed{t.maxX} << 16;
        const int32_t maxX = t.maxX;
        const auto sample = [r0, r1, wy, low, high, maxX](Fixed position) {
            const auto sx = static_cast<int32_t>(std::clamp(position, low, high));
            const int32_t x0 = sx >> 16, x1 = std::min(x0 + 1, maxX);
            const uint32_t two[2] = {wy ? lerp(r0[x0], r1[x0], wy) : r0[x0], wy ? lerp(r0[x1], r1[x1], wy) : r0[x1]};
            return between(two, static_cast<uint16_t>((sx >> 8) & 255));
        };
        return uprightPixels<M>(s, row, from, to, fx, fy, stepX, low, high, sample, put, [&](int x, int b, Fixed f) {
            return wide::betweenRows(wideLook(s, M), row, x, b, r0, r1, wy, narrowFixed(f), narrowFixed(stepX));
        });
    }
    static thread_local std::vector<uint32_t> blended;
    blended.resize(static_cast<size_t>(hi - lo + 2));
    uint32_t* const out = blended.data();
    if (wy == 0) {
        std::memcpy(out, r0 + lo, static_cast<size_t>(hi - lo + 1) * 4);
    } else {
        int i = lo;
        const Lanes8 down = _mm_set1_epi16(static_cast<short>(wy)), up = _mm_set1_epi16(static_cast<short>(256 - wy));
        for (; i + 1 <= hi; i += 2)  // as lerp does it, two texels at once
            narrowTo(out + (i - lo), _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(widen(r0 + i), up),
                                                                 _mm_mullo_epi16(widen(r1 + i), down)), 8));
        for (; i <= hi; ++i) out[i - lo] = lerp(r0[i], r1[i], wy);
    }
    blended[static_cast<size_t>(hi - lo + 1)] = blended[static_cast<size_t>(hi - lo)];  // the edge repeats
    const uint32_t* const b = blended.data();
    const Fixed low = Fixed{lo} << 16, high = Fixed{t.maxX} << 16;
    const auto sample = [b, low, high, lo](Fixed position) {
        const auto sx = static_cast<int32_t>(std::clamp(position, low, high));
        return between(b + ((sx >> 16) - lo), static_cast<uint16_t>((sx >> 8) & 255));
    };
    // Sixteen a step clamps each sample as `sample` does and masks its last step: the whole row
    // in one go, when its positions from the first blended texel fit in 32 bits.
    const Fixed firstAt = fx - low, lastAt = last - low, highest = high - low;
    constexpr Fixed kFits = Fixed{1} << 30;
    if (s.steps == PixelSteps::Wider && to > from && std::max({firstAt, lastAt, highest}) < kFits &&
        std::min(firstAt, lastAt) > -kFits) {
        wide::alongRowWider(wideLook(s, M), row, from, to, out, narrowFixed(firstAt), narrowFixed(stepX),
                            narrowFixed(highest));
        return;
    }
    uprightPixels<M>(s, row, from, to, fx, fy, stepX, low, high, sample, put, [&](int x, int b, Fixed f) {
        return wide::alongRow(wideLook(s, M), row, x, b, out, narrowFixed(f - low), narrowFixed(stepX));
    });
}

/// Pixels from..to of an upright row, normally or additively blended in pairs and wider steps.
template <Mode M>
void uprightRow(const Setup& s, uint32_t* row, int from, int to, Fixed fx, Fixed fy, Fixed stepX) {
    const Modulation& mod = s.modulation;
    const Lanes8 m = lanes(static_cast<uint16_t>(mod.b), static_cast<uint16_t>(mod.g), static_cast<uint16_t>(mod.r),
                           static_cast<uint16_t>(mod.a));
    const bool plain = mod.uniform && mod.a >= 256;
    uprightSpan<M>(s, row, from, to, fx, fy, stepX, [&](uint32_t* two, Lanes8 src) { blendPair<M>(two, src, plain, m); });
}
#endif

/// A row of two-pixel steps through the filtered image (the usual case for
/// scaled or turned images) with normal or additive blending.
template <Mode M>
void filteredSpan(const Setup& s, uint32_t* row, int from, int to, Fixed fx, Fixed fy, Fixed stepX, Fixed stepY) {
#if MMC_PIXEL_PAIRS
    if (s.steps == PixelSteps::Single) {
        for (int x = from; x <= to; ++x, fx += stepX, fy += stepY) plot<true, M>(s, row + x, fx, fy, 256);
        return;
    }
    if (stepY == 0) return uprightRow<M>(s, row, from, to, fx, fy, stepX);
    const Sampler& t = s.sampler;
    const Modulation& mod = s.modulation;
    const Lanes8 m = lanes(static_cast<uint16_t>(mod.b), static_cast<uint16_t>(mod.g), static_cast<uint16_t>(mod.r),
                           static_cast<uint16_t>(mod.a));
    const bool plain = mod.uniform && mod.a >= 256;
    // Inside [inFrom, inTo] both texels of every sample exist: no clamping there.
    int inFrom = from, inTo = to;
    keepWithin(inFrom, inTo, from, fx, stepX, Fixed{t.minX} << 16, Fixed{t.maxX} << 16);
    keepWithin(inFrom, inTo, from, fy, stepY, Fixed{t.minY} << 16, Fixed{t.maxY} << 16);
    if (inFrom > inTo) inFrom = to + 1, inTo = to;

    const auto clamped = [&t](Fixed px, Fixed py) { return t.lanesAt(px, py); };
    const auto put = [&](uint32_t* two, Lanes8 src) { blendPair<M>(two, src, plain, m); };
    int x = from;
    const auto clampedPairs = [&](int end) __attribute__((always_inline)) {
        for (; x < end; x += 2, fx += 2 * stepX, fy += 2 * stepY)
            put(row + x, join(clamped(fx, fy), clamped(fx + stepX, fy + stepY)));
    };
    clampedPairs(std::min(to, inFrom));
    {
        // Locals, so the compiler need not reload them after every store to the row.
        const uint32_t* const pixels = t.pixels;
        const ptrdiff_t stride = t.stride;
        const auto inside = [pixels, stride](Fixed px, Fixed py) {
            const auto sx = static_cast<int32_t>(px), sy = static_cast<int32_t>(py);  // within the image here
            const uint32_t* row0 = pixels + static_cast<ptrdiff_t>(sy >> 16) * stride + (sx >> 16);
            return bilinear(row0, row0 + stride, true, static_cast<uint16_t>((sx >> 8) & 255),
                            static_cast<uint16_t>((sy >> 8) & 255));
        };
        if (s.steps >= PixelSteps::Wide && inTo - x >= 7) {
            const wide::Look look = wideLook(s, M);
            const bool wider = s.steps == PixelSteps::Wider;
            const auto steps = [&](bool sixteen, uint32_t* pixelsOut, int from, int last, int firstX) {
                const Fixed ax = fx + stepX * (firstX - x), ay = fy + stepY * (firstX - x);
                return (sixteen ? wide::bilinearWider : wide::bilinear)(look, pixelsOut, from, last, pixels, stride,
                                                                       narrowFixed(ax), narrowFixed(ay),
                                                                       narrowFixed(stepX), narrowFixed(stepY));
            };
            // Sixteen a step draws the last pixels, fewer than a step, with a masked one. Eight a
            // step draws them with one more step over a copy of the run's last eight pixels taken
            // before any is drawn, and only they are copied back: a pixel's bytes depend on
            // nothing but its sample and the pixel it is laid over.
            uint32_t copy[8];
            const int savedFrom = inTo - 7;
            if (!wider) std::memcpy(copy, row + savedFrom, sizeof copy);
            int done = steps(wider, row, x, inTo, x);
            if (done <= inTo) {
                steps(false, copy, 0, 7, savedFrom);
                std::memcpy(row + done, copy + (done - savedFrom), sizeof(uint32_t) * static_cast<size_t>(inTo - done + 1));
                done = inTo + 1;
            }
            fx += stepX * (done - x);
            fy += stepY * (done - x);
            x = done;
        }
        for (; x < inTo; x += 2, fx += 2 * stepX, fy += 2 * stepY)
            put(row + x, join(inside(fx, fy), inside(fx + stepX, fy + stepY)));
    }
    clampedPairs(to);
    if (x == to) plot<true, M>(s, row + x, fx, fy, 256);
#else
    for (int x = from; x <= to; ++x, fx += stepX, fy += stepY) plot<true, M>(s, row + x, fx, fy, 256);
#endif
}

/// The whole texel of a position, kept within int range (beyond the image it is clamped anyway).
inline int texelIndex(Fixed f) { return static_cast<int>(std::clamp<Fixed>(f >> 16, -(1 << 24), 1 << 24)); }

/// 16.16 fixed point, rounded; far-off positions only ever meet a clamped sampler.
inline Fixed toFixed(double v) {
    v = v > -1e6 ? std::min(v, 1e6) : -1e6;  // NaN too
    const double f = v * 65536.0 + 0.5;
    const auto i = static_cast<Fixed>(f);
    return i > f ? i - 1 : i;  // the floor
}

/// toFixed of the two sample coordinates of pixel centre (cx, cy), worked out together.
inline void sampleAt(const Map& m, double cx, double cy, Fixed& fx, Fixed& fy) {
#if MMC_PIXEL_PAIRS
    // The same products and sums lane by lane; the clamp keeps a NaN out as toFixed's does.
    __m128d v = _mm_add_pd(_mm_add_pd(_mm_mul_pd(_mm_set_pd(m.b, m.a), _mm_set1_pd(cx)),
                                      _mm_mul_pd(_mm_set_pd(m.d, m.c), _mm_set1_pd(cy))),
                           _mm_set_pd(m.ty, m.tx));
    v = _mm_min_pd(_mm_max_pd(v, _mm_set1_pd(-1e6)), _mm_set1_pd(1e6));
    const __m128d f = _mm_add_pd(_mm_mul_pd(v, _mm_set1_pd(65536.0)), _mm_set1_pd(0.5));
    // Under 2^51 in size, f plus 1.5 * 2^52 rounds it to a whole number, held in the low bits.
    const __m128d magic = _mm_set1_pd(0x1.8p52), rounded = _mm_add_pd(f, magic);
    __m128i i = _mm_sub_epi64(_mm_castpd_si128(rounded), _mm_castpd_si128(magic));
    // Rounded up past f: one less (the compare's all-ones lane is -1).
    i = _mm_add_epi64(i, _mm_castpd_si128(_mm_cmpgt_pd(_mm_sub_pd(rounded, magic), f)));
    fx = _mm_cvtsi128_si64(i);
    fy = _mm_cvtsi128_si64(_mm_unpackhi_epi64(i, i));
#else
    fx = toFixed(m.a * cx + m.c * cy + m.tx);
    fy = toFixed(m.b * cx + m.d * cy + m.ty);
#endif
}

#if MMC_PIXEL_PAIRS
/// Runs shorter than this are drawn pixel by pixel (setting up a wider step costs more).
constexpr int kShortestFoldedRun = 4;

/// Partly covered pixels x..last of a row of an upright quad, normally or additively blended;
/// the edge distances, fx and fy are those of pixel x, and only the first two change along the
/// row. Where both are past the sides, every pixel has the coverage `shared` of the row's share
/// of the quad's height (the top and bottom rows' inner pixels): a run of those is drawn as
/// covered pixels are, with the coverage folded into the tint (in `faded`), which gives each
/// pixel the same bytes. The distances are stepped as one by one, so no pixel changes coverage.
template <Mode M>
void partialUpright(const Setup& s, Setup& faded, uint32_t* row, int x, int last, const float (&distances)[4],
                    Fixed fx, Fixed fy, Fixed stepX, uint32_t shared) {
    float e[4] = {distances[0], distances[1], distances[2], distances[3]};  // a local copy stays in registers
    const float* de = s.edgeSteps;
    const auto step = [de](float (&d)[4]) __attribute__((always_inline)) {
        for (int i = 0; i < 4; ++i) d[i] += de[i];
    };
    const auto one = [&](int at, Fixed f, uint32_t cov) __attribute__((always_inline)) {
        // Mostly the clear rim of a picture: a clear sample changes nothing at any coverage.
        if (cov == 0) return;
        if (const uint32_t texel = s.sampler.fetch(f, fy)) blendTexel<M>(s, row + at, texel, cov);
    };
    // Past both sides, the share along the row is exactly 1 (see coverageOf).
    const auto inner = [&e] { return e[0] >= 1 && e[1] >= 1; };
    while (x <= last) {
        if (!inner()) {
            one(x++, fx, coverageOf(e));
            step(e);
            fx += stepX;
            continue;
        }
        int n = 1;
        for (step(e); x + n <= last && inner(); step(e)) ++n;
        if (n >= kShortestFoldedRun) {
            faded.modulation = s.modulation.atCoverage(shared);
            if (shared > 0) uprightRow<M>(faded, row, x, x + n - 1, fx, fy, stepX);
        } else {
            for (int i = 0; i < n; ++i) one(x + i, fx + stepX * i, shared);
        }
        x += n;
        fx += stepX * n;
    }
}
#endif

#if MMC_PIXEL_PAIRS
/// Partly covered pixels at[0..n) of a row, sampled at columns fx and row fy and tinted by
/// tint (lanes b, g, r, a, their coverage folded in), two at a time wherever they are: each
/// gets the bytes it gets alone (a clear source leaves its pixel as it is).
template <Mode M>
void blendScattered(const Setup& s, uint32_t* const* at, const Fixed* fx, const uint64_t* tint, int n, Fixed fy) {
    static_assert(M == Mode::Over || M == Mode::Add);
    for (int i = 0; i < n; i += 2) {
        const int j = i + 1 < n ? i + 1 : i;
        const Lanes8 src = modulate(join(s.sampler.lanesAt(fx[i], fy), s.sampler.lanesAt(fx[j], fy)),
                                    _mm_set_epi64x(static_cast<int64_t>(tint[j]), static_cast<int64_t>(tint[i])));
        if (transparent(src)) continue;
        const Lanes8 dst = _mm_unpacklo_epi8(_mm_set_epi32(0, 0, static_cast<int>(*at[j]), static_cast<int>(*at[i])),
                                             _mm_setzero_si128());
        const Lanes8 out = M == Mode::Over ? overLanes(src, dst) : addLanes(src, dst);
        const __m128i packed = _mm_packus_epi16(out, out);
        *at[j] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(packed, 4)));
        *at[i] = static_cast<uint32_t>(_mm_cvtsi128_si32(packed));
    }
}
#endif

/// What the rows of an exactly upright quad (its sides along the rows and columns, its samples
/// moving only across along a row and only down along a column) repeat between its top and
/// bottom edges: there each edge distance across and each sample column is the same on every
/// row, so are the columns and the partly covered pixels' coverage; only the sample row changes.
struct InnerRows {
    /// Partly covered pixels at either end of a row kept; wider ends are worked out row by row.
    static constexpr int kWidestEnd = 4;
    bool known = false, usable = false;
    rows::Limits limits;
    Fixed leftAt = 0, rightAt = 0, middleAt = 0;  // the sample column of pixels xa, fb + 1 and fa
    /// The tint of pixels xa.., fb + 1.. with their coverage folded in, as lanes (b, g, r, a).
    uint64_t left[kWidestEnd] = {}, right[kWidestEnd] = {};

    static bool exactlyUpright(const Setup& s) {
        const Map& m = s.toSample;
        return m.b == 0 && m.c == 0 && s.edges[0].ay == 0 && s.edges[1].ay == 0 && s.edges[2].ax == 0 &&
               s.edges[3].ax == 0;
    }
    /// Row cy of an exactly upright quad lies wholly between its top and bottom edges, as rowLimits finds.
    static bool between(const Setup& s, double cy) {
        return s.edges[2].ay * cy + s.edges[2].c >= 1 && s.edges[3].ay * cy + s.edges[3].c >= 1;
    }
    /// Keeps what row cy, one between the top and bottom edges with these limits, shares with the others.
    void learn(const Setup& s, double cy, const rows::Limits& l) {
        known = true;
        limits = l;
        usable = l.fa <= l.fb && l.fa - l.xa <= kWidestEnd && l.xb - l.fb <= kWidestEnd;
        if (!usable) return;
        const auto tints = [&](int from, int to, uint64_t* out) {
            float e[4];
            edgeDistancesAt(s.edges, from + 0.5, cy, e);
            for (int x = from; x <= to; ++x) {
                const Modulation m = s.modulation.atCoverage(coverageOf(e));
                out[x - from] = uint64_t{m.b} | uint64_t{m.g} << 16 | uint64_t{m.r} << 32 | uint64_t{m.a} << 48;
                for (int i = 0; i < 4; ++i) e[i] += s.edgeSteps[i];
            }
        };
        tints(l.xa, l.fa - 1, left);
        tints(l.fb + 1, l.xb, right);
        Fixed fy = 0;
        sampleAt(s.toSample, l.xa + 0.5, cy, leftAt, fy);
        sampleAt(s.toSample, l.fb + 1.5, cy, rightAt, fy);
        sampleAt(s.toSample, l.fa + 0.5, cy, middleAt, fy);
    }
};

/// The rows y0..y1 of a quad; Upright for an exactly upright one (see InnerRows) drawn with
/// pixel pairs or wider steps, normally or additively.
template <bool Textured, Mode M, bool Upright>
void paintRowsOf(const Setup& s, int y0, int y1) {
    const PixelBuffer& t = *s.target;
    const Map& m = s.toSample;
    // Upright: the sample's row and the distances to the top and bottom stay the same along a row.
#if MMC_PIXEL_PAIRS
    constexpr bool kFolds = Textured && (M == Mode::Over || M == Mode::Add);
#else
    constexpr bool kFolds = false;
#endif
    const bool folds = kFolds && s.steps != PixelSteps::Single && toFixed(m.b) == 0 && s.edgeSteps[2] == 0 &&
                       s.edgeSteps[3] == 0;
#if MMC_PIXEL_PAIRS
    Setup faded = kFolds && folds ? s : Setup{};  // s with another tint, for runs drawn with coverage folded in
#endif
    InnerRows inner;
    for (int y = y0; y <= y1; ++y) {
        const double cy = y + 0.5;
        rows::Limits limits;
        // Between the top and bottom edges, a row once worked out serves the rest.
        const bool between = Upright && InnerRows::between(s, cy);
        const bool repeats = between && inner.usable;
        if (repeats) {
            limits = inner.limits;
        } else {
            if (!rows::rowLimits(s.edges, s.reciprocals, cy, t.width, limits)) continue;
            if (between && !inner.known) inner.learn(s, cy, limits);
        }
        const int xa = limits.xa, xb = limits.xb;
        if (std::max(xa, s.clipFrom) > std::min(xb, s.clipTo)) continue;
        int fa = limits.fa, fb = limits.fb;

        // Within the picture's visible part only. A pixel's bytes do not depend on the step that
        // draws it, so the span may start and end anywhere; it keeps its first pixel's parity only
        // so that it pairs up as it did before the crop.
        int drawFrom = xa, drawTo = xb;
        if (Textured && s.crop) {
            int cropFrom = 0, cropTo = 0;
            if (!s.crop->columns(cy, t.width, cropFrom, cropTo)) continue;
            drawFrom = std::max(xa, cropFrom);
            drawTo = std::min(xb, cropTo);
            if (drawFrom > drawTo) continue;
        }
        uint32_t* row = t.pixels + static_cast<ptrdiff_t>(y - t.firstRow) * t.stride;
        const Fixed stepX = toFixed(m.a), stepY = toFixed(m.b);
        auto samplePoint = [&](int x, Fixed& fx, Fixed& fy) { sampleAt(m, x + 0.5, cy, fx, fy); };
        // Pixels on the quad's border, covered only partly: edge distances step along the row.
        auto partial = [&](int from, int to) __attribute__((always_inline)) {
            if (from > to) return;
            // Only distances near 0..1 matter; far ones are kept within float's range.
            float e[4];
            edgeDistancesAt(s.edges, from + 0.5, cy, e);
            const float* de = s.edgeSteps;
            // Only pixels in the clip and, when cropped, where the picture can be visible change.
            int first = std::max(from, s.clipFrom), last = std::min(to, s.clipTo);
            if (Textured && s.crop) first = std::max(first, drawFrom), last = std::min(last, drawTo);
            if (first > last) return;
            // The distances are stepped from the first pixel even past those skipped, so each
            // pixel's bytes stay as they are; sample positions are exact and jump there.
            for (int x = from; x < first; ++x)
                for (int i = 0; i < 4; ++i) e[i] += de[i];
            Fixed fx = 0, fy = 0;
            if constexpr (Textured) {
                samplePoint(from, fx, fy);
                fx += stepX * (first - from);
                fy += stepY * (first - from);
            }
#if MMC_PIXEL_PAIRS
            if constexpr (kFolds)
                if (folds && last - first + 1 >= kShortestFoldedRun) {
                    // The inner pixels' coverage: under full only in the top and bottom rows.
                    const float inner[4] = {1, 1, e[2], e[3]};
                    if (const uint32_t shared = coverageOf(inner); shared < 256)
                        return partialUpright<M>(s, faded, row, first, last, e, fx, fy, stepX, shared);
                }
#endif
            for (int x = first; x <= last; ++x) {
                if constexpr (Textured && (M == Mode::Over || M == Mode::Add)) {
                    // Mostly the clear rim of a picture: a clear sample changes nothing at any coverage.
                    if (const uint32_t texel = s.sampler.fetch(fx, fy)) {
                        const auto cov = coverageOf(e);
                        if (cov > 0) blendTexel<M>(s, row + x, texel, cov);
                    }
                } else {
                    const auto cov = coverageOf(e);
                    if (cov > 0) plot<Textured, M>(s, row + x, fx, fy, cov);
                }
                for (int i = 0; i < 4; ++i) e[i] += de[i];
                fx += stepX;
                fy += stepY;
            }
        };
        // A row between the top and bottom edges: its ends' coverage and sample columns are kept.
        Fixed rowY = 0;
        if (repeats) {
            Fixed unused = 0;
            sampleAt(m, xa + 0.5, cy, unused, rowY);
        }
        // Partly covered pixels are stepped from the row's first one as always, when any is in view.
        // Both ends before the span between them: their short, dependent chains of work then
        // overlap, rather than each waiting behind a long span (the pixels are apart either way).
        const bool leftInView = drawFrom <= std::min(xb, fa - 1), rightInView = fa <= fb && drawTo > fb;
#if MMC_PIXEL_PAIRS
        if constexpr (Upright) {
            if (repeats) {
                // Both ends' pixels in view that the tint does not clear, blended together.
                uint32_t* at[2 * InnerRows::kWidestEnd];
                Fixed columns[2 * InnerRows::kWidestEnd];
                uint64_t tints[2 * InnerRows::kWidestEnd];
                int n = 0;
                const auto keep = [&](int from, int to, const uint64_t* tint, Fixed fx) __attribute__((always_inline)) {
                    const int first = std::max({from, s.clipFrom, drawFrom}), last = std::min({to, s.clipTo, drawTo});
                    for (int x = first; x <= last; ++x)
                        if (const uint64_t kept = tint[x - from])
                            at[n] = row + x, columns[n] = fx + stepX * (x - from), tints[n++] = kept;
                };
                if (leftInView) keep(xa, fa - 1, inner.left, inner.leftAt);
                if (rightInView) keep(fb + 1, xb, inner.right, inner.rightAt);
                blendScattered<M>(s, at, columns, tints, n, rowY);
            }
        }
#endif
        if (!repeats) {
            if (leftInView) partial(xa, std::min(xb, fa - 1));
            if (rightInView) partial(fb + 1, xb);
        }
        if (fa <= fb) {
            Fixed fx = 0, fy = 0;
            if (repeats) fx = inner.middleAt, fy = rowY;
            else if constexpr (Textured) samplePoint(fa, fx, fy);
            if (drawFrom > fa) {
                const int skip = (drawFrom - fa) & ~1;
                fa += skip;
                fx += stepX * skip;
                fy += stepY * skip;
            }
            if (drawTo < fb) fb = std::min(fb, drawTo + ((drawTo - fa) % 2 == 0 ? 1 : 0));
            // A pixel's bytes do not depend on how its row is split: the clip cuts it at any column.
            if (s.clipFrom > fa) {
                const int skip = s.clipFrom - fa;
                fa += skip;
                fx += stepX * skip;
                fy += stepY * skip;
            }
            fb = std::min(fb, s.clipTo);
            if (fa > fb) continue;
            if (Textured && stepX == 65536 && stepY == 0 && ((fx | fy) & 0xFFFF) == 0)
                copySpan<M>(s, row, fa, fb, texelIndex(fx), texelIndex(fy));
            else if (Textured && M != Mode::General)
                filteredSpan<M>(s, row, fa, fb, fx, fy, stepX, stepY);
            else
                for (int x = fa; x <= fb; ++x) {
                    plot<Textured, M>(s, row + x, fx, fy, 256);
                    fx += stepX;
                    fy += stepY;
                }
        }
    }
}

template <bool Textured, Mode M>
void paintRows(const Setup& s, int y0, int y1) {
    // Upright quads' rows take a loop of their own: turned ones keep theirs as lean as it was.
#if MMC_PIXEL_PAIRS
    if constexpr (Textured && (M == Mode::Over || M == Mode::Add))
        if (s.steps != PixelSteps::Single && InnerRows::exactlyUpright(s)) return paintRowsOf<Textured, M, true>(s, y0, y1);
#endif
    paintRowsOf<Textured, M, false>(s, y0, y1);
}

template <bool Textured>
void paintRowsFor(Mode mode, const Setup& s, int y0, int y1) {
    switch (mode) {
        case Mode::Over: return paintRows<Textured, Mode::Over>(s, y0, y1);
        case Mode::Add: return paintRows<Textured, Mode::Add>(s, y0, y1);
        case Mode::General: return paintRows<Textured, Mode::General>(s, y0, y1);
        case Mode::Capture: return paintRows<Textured, Mode::Capture>(s, y0, y1);
    }
}

Modulation modulationFor(Color4B c) {
    Modulation m;
    const double o = c.a / 255.0;
    // Rounded to nearest by adding a half: for no colour does that round up to the next whole
    // number from just under a half (every one was tried), so it is std::lround without a call.
    const auto rounded = [](double v) { return static_cast<uint32_t>(v + 0.5); };
    m.a = rounded(o * 256);
    m.r = rounded(o * c.r / 255.0 * 256);
    m.g = rounded(o * c.g / 255.0 * 256);
    m.b = rounded(o * c.b / 255.0 * 256);
    m.uniform = c.r == 255 && c.g == 255 && c.b == 255;
    return m;
}

/// A picture shown at its own size, neither turned nor scaled, is moved by under half a
/// pixel so that its texels fall on whole pixels: it is then copied, not filtered, and
/// stays as sharp as it is (a filtered picture at a half-pixel offset is blurred).
void snapToTexels(Map& toPixels, Map& inv, const Map& toTexture) {
    const Map s = toTexture * inv;
    auto unit = [](double v) { return std::fabs(std::fabs(v) - 1.0) < 1e-9; };
    auto zero = [](double v) { return std::fabs(v) < 1e-9; };
    if (!unit(s.a) || !unit(s.d) || !zero(s.b) || !zero(s.c)) return;
    // Moving the quad by d pixels moves its texels by -s.a * d.
    toPixels.tx += (s.tx - std::round(s.tx)) / s.a;
    toPixels.ty += (s.ty - std::round(s.ty)) / s.d;
    inv = toPixels.inverse();
}

/// Narrows the quad to the part whose samples can read a visible texel of its picture,
/// with a margin for the filter and the anti-aliased edges, so pixels dropped would have
/// blended a transparent sample (normal and additive blending leave those unchanged):
/// the picture's visible box, and its clear corners where it is turned.
/// Sides of the picture whose clamped samples would repeat a visible texel stay as they are.
/// False when nothing of the picture is visible.
bool cropToVisible(Setup& s, CropLimits& crop, const Map& inv, double gu, double gv, Rect& drawn) {
    const Quad& quad = *s.quad;
    const Affine& t = quad.toTexture;
    if (!quad.texture->visible || t.b != 0 || t.c != 0 || t.a == 0 || t.d == 0) return true;
    const TexelBox& v = *quad.texture->visible;
    if (v.empty()) return false;
    const Map& m = s.toSample;
    const double margin = 2 + 2 * std::sqrt(m.a * m.a + m.b * m.b + m.c * m.c + m.d * m.d);
    const double inf = std::numeric_limits<double>::infinity();
    const Sampler& sm = s.sampler;
    // The quad coordinates, within 0..size, where the picture coordinate a * q + offset lies in low..high.
    auto within = [](double low, double high, double a, double offset, double size, double& q0, double& q1) {
        const double l = (low - offset) / a, h = (high - offset) / a;
        q0 = std::max(0.0, std::min(l, h));
        q1 = std::min(size, std::max(l, h));
    };
    double u0, u1, v0, v1;
    within(sm.minX < v.x0 ? v.x0 - margin : -inf, sm.maxX >= v.x1 ? v.x1 + margin : inf, t.a, t.tx, quad.width, u0, u1);
    within(sm.minY < v.y0 ? v.y0 - margin : -inf, sm.maxY >= v.y1 ? v.y1 + margin : inf, t.d, t.ty, quad.height, v0, v1);
    if (!(u0 < u1 && v0 < v1)) return false;
    crop.clear();
    if (u0 > 0 || v0 > 0 || u1 < quad.width || v1 < quad.height) {
        // A pixel of slack on every side: the crop only decides which pixels are visited.
        Edge box[4];
        std::copy(std::begin(s.edges), std::end(s.edges), std::begin(box));
        box[0].c = (inv.tx - u0) / gu + 1.5;
        box[1].c = (u1 - inv.tx) / gu + 1.5;
        box[2].c = (inv.ty - v0) / gv + 1.5;
        box[3].c = (v1 - inv.ty) / gv + 1.5;
        for (const Edge& e : box) crop.add(e);
        drawn = {static_cast<float>(u0), static_cast<float>(v0), static_cast<float>(u1 - u0),
                 static_cast<float>(v1 - v0)};
    }
    // The pixels visited lie within half a pixel of the quad, whose samples lie within half a
    // texel of the sampled ones; fixed-point sample positions stray by far under 0.1 texel.
    // The crop's lengths need no more care than the square root of the sum of squares: its
    // margins dwarf the rounding, and one overflowing to infinity only cuts nothing.
    const auto length = [](double x, double y) { return std::sqrt(x * x + y * y); };
    const SampledTexels sampled{sm.minX, sm.maxX, sm.minY, sm.maxY, 0.5 + 0.5 * length(m.a, m.c) + 0.05,
                                0.5 + 0.5 * length(m.b, m.d) + 0.05, m.b != 0 || m.c != 0};
    double bounds[TexelBox::kCuts];
    clearBeyondCuts(v, quad.texture->runs, sampled, 0.1, bounds);
    for (int i = 0; i < TexelBox::kCuts; ++i) {
        if (bounds[i] >= TexelBox::kNoCut) continue;
        // Inside where ux * x + uy * y of the sample is under the bound, in pixels from it.
        const int ux = TexelBox::kCutAlong[i][0], uy = TexelBox::kCutAlong[i][1];
        const double ax = -(ux * m.a + uy * m.b), ay = -(ux * m.c + uy * m.d);
        const double l = length(ax, ay);
        if (!(l > 0)) continue;
        const double perLength = 1 / l;
        crop.add({ax * perLength, ay * perLength, (bounds[i] - ux * m.tx - uy * m.ty) * perLength + 0.01});
    }
    s.crop = crop.count > 0 ? &crop : nullptr;
    return true;
}

}  // namespace

namespace {

/// The set-up of a quad that stays the same in every band and column range it is painted in.
struct Prepared {
    Prepared() = default;
    Prepared(const Prepared&) = delete;  // its setup points at its crop
    Prepared& operator=(const Prepared&) = delete;
    Setup setup;
    CropLimits crop;
    Mode mode = Mode::Over;
    /// The pixels' boxes around the whole quad and around the part drawn (narrowed to the
    /// picture's visible part when cropped), worked out once for every band.
    Rect wholeBox, drawnBox;
    bool paints = false;
};

void prepare(Prepared& out, const Quad& quad, int width, bool capture) {
    out.paints = false;
    if (quad.width <= 0 || quad.height <= 0 || quad.color.a == 0) return;
    Map p(quad.toPixels);
    const double det = p.det();
    if (!std::isfinite(det) || std::fabs(det) < 1e-12 || !std::isfinite(p.tx) || !std::isfinite(p.ty)) return;
    Map inv = p.inverse();  // pixel to quad space
    if (quad.texture) snapToTexels(p, inv, Map(quad.toTexture));

    Setup& s = out.setup;
    s = Setup{nullptr, &quad, {}, {}, {}, {}, 0, nullptr, 0, width - 1, g_pixelSteps.load(std::memory_order_relaxed)};
    // Distances to the four sides in pixels: the quad coordinate over its change per pixel.
    const double gu = std::hypot(inv.a, inv.c), gv = std::hypot(inv.b, inv.d);
    if (gu <= 0 || gv <= 0) return;
    s.edges[0] = {inv.a / gu, inv.c / gu, inv.tx / gu + 0.5};
    s.edges[1] = {-inv.a / gu, -inv.c / gu, (quad.width - inv.tx) / gu + 0.5};
    s.edges[2] = {inv.b / gv, inv.d / gv, inv.ty / gv + 0.5};
    s.edges[3] = {-inv.b / gv, -inv.d / gv, (quad.height - inv.ty) / gv + 0.5};
    for (int i = 0; i < 4; ++i) s.edgeSteps[i] = static_cast<float>(s.edges[i].ax);  // a unit vector's component
    s.reciprocals = rows::reciprocalsOf(s.edges);

    out.mode = capture ? Mode::Capture : modeOf(quad.blend);
    Rect drawn{0, 0, quad.width, quad.height};
    if (quad.texture) {
        const Texture& tex = *quad.texture;
        if (!tex.pixels || tex.width <= 0 || tex.height <= 0) return;
        const Rect& r = quad.textureRect;
        auto bound = [](double v, int limit) { return clampToInt(v, 0, limit - 1); };
        s.sampler = {tex.pixels, tex.stride, bound(std::floor(r.getMinX()), tex.width), 0,
                     bound(std::floor(r.getMinY()), tex.height), 0};
        s.sampler.maxX = std::max(s.sampler.minX, bound(std::ceil(r.getMaxX()) - 1, tex.width));
        s.sampler.maxY = std::max(s.sampler.minY, bound(std::ceil(r.getMaxY()) - 1, tex.height));
        // Texel centres sit at whole numbers in the sampler's coordinates.
        s.toSample = Map(1, 0, 0, 1, -0.5, -0.5) * Map(quad.toTexture) * inv;
        const Map& m = s.toSample;
        if (!std::isfinite(m.a + m.b + m.c + m.d + m.tx + m.ty)) return;
        s.modulation = modulationFor(quad.color);
        if (out.mode != Mode::General && !cropToVisible(s, out.crop, inv, gu, gv, drawn)) return;
    } else {
        const Color4B c = quad.color;
        auto pre = [&](uint8_t v) { return static_cast<uint32_t>((v * c.a + 127) / 255); };
        s.solid = (uint32_t{c.a} << 24) | (pre(c.r) << 16) | (pre(c.g) << 8) | pre(c.b);
    }
    out.wholeBox = quad.toPixels.applyToRect({0, 0, quad.width, quad.height});
    out.drawnBox = quad.toPixels.applyToRect(drawn);
    out.paints = true;
}

void paintPreparedRows(const PixelBuffer& target, const Prepared& prepared, int firstRow, int lastRow,
                       int firstColumn, int lastColumn) {
    if (!prepared.paints || !target.pixels) return;
    Setup s = prepared.setup;
    const Quad& quad = *s.quad;
    s.target = &target;
    s.clipFrom = std::max(0, firstColumn);
    s.clipTo = std::min(target.width - 1, lastColumn);
    if (s.clipFrom > s.clipTo) return;
    firstRow = std::max(firstRow, target.firstRow);
    // Which rows to visit; a sprite reaching far beyond the buffer is clipped to it.
    auto rows = [&](const Rect& box, int& y0, int& y1) {
        if (!std::isfinite(box.getMinX()) || !std::isfinite(box.getMaxX()) || !std::isfinite(box.getMinY()) ||
            !std::isfinite(box.getMaxY()))
            return false;
        y0 = std::max({0, firstRow, clampToInt(std::floor(box.getMinY()), -2, target.height + 2) - 1});
        y1 = std::min({target.height - 1, lastRow, clampToInt(std::ceil(box.getMaxY()), -2, target.height + 2)});
        return y0 <= y1 && box.getMaxX() >= s.clipFrom - 1 && box.getMinX() <= s.clipTo + 2;
    };
    int y0 = 0, y1 = -1;
    if (!rows(prepared.wholeBox, y0, y1)) return;
    if (quad.texture) {
        if (prepared.mode != Mode::General && !rows(prepared.drawnBox, y0, y1)) return;
        paintRowsFor<true>(prepared.mode, s, y0, y1);
    } else {
        paintRowsFor<false>(prepared.mode, s, y0, y1);
    }
}

void paint(const PixelBuffer& target, const Quad& quad, int firstRow, int lastRow, int firstColumn, int lastColumn,
           bool capture) {
    if (!target.pixels) return;
    Prepared prepared;
    prepare(prepared, quad, target.width, capture);
    paintPreparedRows(target, prepared, firstRow, lastRow, firstColumn, lastColumn);
}

}  // namespace

struct PreparedQuad::State {
    Prepared prepared;
    int width = 0;
};

PreparedQuad::PreparedQuad() = default;
PreparedQuad::~PreparedQuad() = default;
PreparedQuad::PreparedQuad(PreparedQuad&&) noexcept = default;
PreparedQuad& PreparedQuad::operator=(PreparedQuad&&) noexcept = default;

void PreparedQuad::prepare(const Quad& quad, int width) {
    if (!m_state) m_state = std::make_unique<State>();
    m_state->width = width;
    engine::prepare(m_state->prepared, quad, width, false);
}

void PreparedQuad::paint(const PixelBuffer& target, int firstRow, int lastRow, int firstColumn, int lastColumn) const {
    if (!m_state) return;
    // Set up for another width, the quad is set up again as paintQuad would.
    if (target.width != m_state->width) return paintQuad(target, *m_state->prepared.setup.quad, firstRow, lastRow,
                                                         firstColumn, lastColumn);
    paintPreparedRows(target, m_state->prepared, firstRow, lastRow, firstColumn, lastColumn);
}

void paintQuad(const PixelBuffer& target, const Quad& quad, int firstRow, int lastRow, int firstColumn,
               int lastColumn) {
    paint(target, quad, firstRow, lastRow, firstColumn, lastColumn, false);
}

void captureQuad(const PixelBuffer& into, const Quad& quad, int firstRow, int lastRow, int firstColumn,
                 int lastColumn) {
    paint(into, quad, firstRow, lastRow, firstColumn, lastColumn, true);
}

void overPixels(uint32_t* row, const uint32_t* source, int from, int to) {
    int x = from;
    const PixelSteps steps = g_pixelSteps.load(std::memory_order_relaxed);
    if (steps == PixelSteps::Wider) x = wide::overRowWider(row, source, x, to);
    if (steps >= PixelSteps::Wide) x = wide::overRow(row, source, x, to);
#if MMC_PIXEL_PAIRS
    // Four at a time, each pixel blended as the blitter's own pairs blend it (the same bytes).
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u)), zero = _mm_setzero_si128();
    const int pairsTo = steps == PixelSteps::Single ? x - 1 : to;  // single steps: none
    for (; x + 3 <= pairsTo; x += 4) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(four, zero)) == 0xFFFF) continue;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(four, alphaMask), alphaMask)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), four);
            continue;
        }
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        const __m128i low = overLanes(_mm_unpacklo_epi8(four, zero), _mm_unpacklo_epi8(dst, zero));
        const __m128i high = overLanes(_mm_unpackhi_epi8(four, zero), _mm_unpackhi_epi8(dst, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(low, high));
    }
    for (; x < pairsTo; x += 2) {
        uint32_t two[2];
        std::memcpy(two, source + x, 8);
        if ((two[0] | two[1]) == 0) continue;
        if ((two[0] & two[1]) >= 0xFF000000u) {
            std::memcpy(row + x, two, 8);
            continue;
        }
        narrowTo(row + x, overLanes(widen(two), widen(row + x)));
    }
#endif
    for (; x <= to; ++x)
        if (source[x]) row[x] = over(source[x], row[x]);
}

void limitPixelSteps(PixelSteps widest) {
    g_pixelSteps.store(std::min(widest, widestSupported()), std::memory_order_relaxed);
}

PixelSteps pixelSteps() { return g_pixelSteps.load(std::memory_order_relaxed); }

bool drawnTexelForTexel(const Quad& quad) {
    const Map s = Map(quad.toTexture) * Map(quad.toPixels).inverse();
    auto unit = [](double v) { return std::fabs(std::fabs(v) - 1.0) < 1e-9; };
    auto zero = [](double v) { return std::fabs(v) < 1e-9; };
    return unit(s.a) && unit(s.d) && zero(s.b) && zero(s.c);
}

bool drawnOver(BlendFunc blend) { return modeOf(blend) == Mode::Over; }

bool coversWithOpaqueCopy(const Quad& quad, int width, int height) {
    const Color4B c = quad.color;
    if (!quad.texture || !quad.texture->opaque || c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255 ||
        !drawnOver(quad.blend) || !drawnTexelForTexel(quad))
        return false;
    // Placed as paintQuad places it (on whole pixels), its edges at or beyond the target's:
    // every pixel is copied, or covered so nearly in full that blending gives the texel.
    Map p(quad.toPixels);
    if (!std::isfinite(p.det()) || std::fabs(p.det()) < 1e-12) return false;
    Map inv = p.inverse();
    snapToTexels(p, inv, Map(quad.toTexture));
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (const auto& [u, v] : {std::pair{0.0, 0.0}, {quad.width, 0.0}, {0.0, quad.height}, {quad.width, quad.height}}) {
        const double x = p.a * u + p.c * v + p.tx, y = p.b * u + p.d * v + p.ty;
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    constexpr double kSlack = 1e-3;  // far below what rounds coverage under one
    return minX <= kSlack && minY <= kSlack && maxX >= width - kSlack && maxY >= height - kSlack;
}

bool rowsTouched(const Quad& quad, int height, int& first, int& last) {
    const Rect box = quad.toPixels.applyToRect({0, 0, quad.width, quad.height});
    const double top = std::floor(box.getMinY()) - 1, bottom = std::ceil(box.getMaxY());
    if (std::isnan(top) || std::isnan(bottom)) {
        first = 0;  // cannot tell: every row
        last = height - 1;
    } else {
        first = clampToInt(top, 0, height);
        last = clampToInt(bottom, -1, height - 1);
    }
    return first <= last;
}

bool drawsAlike(const Quad& a, const Quad& b) {
    auto same = [](const Affine& x, const Affine& y) {
        return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
    };
    auto sameRect = [](const Rect& x, const Rect& y) {
        return x.origin.x == y.origin.x && x.origin.y == y.origin.y && x.size.width == y.size.width &&
               x.size.height == y.size.height;
    };
    if (!same(a.toPixels, b.toPixels) || a.width != b.width || a.height != b.height || !(a.blend == b.blend) ||
        a.color.r != b.color.r || a.color.g != b.color.g || a.color.b != b.color.b || a.color.a != b.color.a ||
        a.content != b.content || !a.texture != !b.texture)
        return false;
    if (!a.texture) return true;
    const Texture &s = *a.texture, &t = *b.texture;
    return s.pixels == t.pixels && s.width == t.width && s.height == t.height && s.stride == t.stride &&
           same(a.toTexture, b.toTexture) && sameRect(a.textureRect, b.textureRect);
}

void fillPixels(uint32_t* pixels, int count, uint32_t value) {
    typedef uint32_t Four __attribute__((vector_size(16)));
    const Four v = Four{} + value;
    int i = 0;
    // Sixteen pixels a turn: the loop's own steps would otherwise bound a store-only loop.
    for (; i + 16 <= count; i += 16) {
        std::memcpy(pixels + i, &v, 16);
        std::memcpy(pixels + i + 4, &v, 16);
        std::memcpy(pixels + i + 8, &v, 16);
        std::memcpy(pixels + i + 12, &v, 16);
    }
    for (; i + 4 <= count; i += 4) std::memcpy(pixels + i, &v, 16);
    for (; i < count; ++i) pixels[i] = value;
}

void fadeToBlack(const PixelBuffer& target, float amount, int firstRow, int lastRow, int firstColumn,
                 int lastColumn) {
    if (amount <= 0) return;
    const auto keep = static_cast<uint32_t>(std::clamp(1.0f - amount, 0.0f, 1.0f) * 256 + 0.5f);
    for (int y = std::max(0, firstRow); y <= std::min(target.height - 1, lastRow); ++y) {
        uint32_t* row = target.pixels + static_cast<ptrdiff_t>(y) * target.stride;
        // Opaque black over the pixel: the colour shrinks toward zero, the alpha grows toward full.
        for (int x = std::max(0, firstColumn); x <= std::min(target.width - 1, lastColumn); ++x) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            row[x] = (scale(p, keep) & 0x00FFFFFFu) | ((a + (((255 - a) * (256 - keep)) >> 8)) << 24);
        }
    }
}

}  // namespace engine

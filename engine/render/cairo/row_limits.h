#pragma once
// Where a row of pixels crosses a quad: the columns inside its four edges and those wholly
// inside. Worked out for every row of every quad, so by multiplying with reciprocals of the
// edges' slopes set up once per quad; the few rows where that could round to other columns
// than dividing does are divided as before. Also where a row crosses the outline of a
// picture's visible part, which has slack to spare and so needs no exact division.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::rows {

/// A linear function of the pixel centre, here the distance to a quad edge in pixels plus 0.5.
struct Edge {
    double ax = 0, ay = 0, c = 0;
    double at(double x, double y) const { return ax * x + ay * y + c; }
};

/// The row's pixels xa..xb are (partly) inside the quad, fa..fb wholly (fa > fb for none).
struct Limits {
    int xa = 0, xb = -1, fa = 0, fb = -1;
};

/// An edge whose slope along the row is below this is taken as parallel to the row.
constexpr double kFlat = 1e-12;

/// The reciprocals of the edges' slopes along the row (0 for edges parallel to it), and
/// whether each is exact (a power of two, as for every edge of an upright quad): then
/// multiplying by it rounds as dividing does.
struct Reciprocals {
    double of[4] = {};
    bool exact = true;
#if defined(__SSE2__)
    /// How a row is worked out: edge by edge, or two edges an instruction for a turned quad
    /// (no edge along the row, one edge of each opposite pair limiting a row on the left and
    /// the other on the right) and for an upright one (one pair along the row, the other not).
    enum class Form : uint8_t { Edges, Turned, Upright } form = Form::Edges;
    struct Side {
        __m128d ay, c, reciprocal, negated;  // negated: -reciprocal
    };
    /// Turned: the left edges (lane 0 of edges 0 and 1, lane 1 of 2 and 3), then the right ones.
    /// Upright: the edges across the row (lane 0 the left one), then those along it.
    Side first{}, second{};
#endif
};

/// Whether v, at least kFlat in size and so normal if finite, is a power of two (no mantissa bits).
inline bool powerOfTwo(double v) {
    return std::isfinite(v) && (std::bit_cast<uint64_t>(v) & ((uint64_t{1} << 52) - 1)) == 0;
}

inline Reciprocals reciprocalsOf(const Edge (&edges)[4]) {
    Reciprocals r;
    for (int i = 0; i < 4; ++i) {
        if (std::fabs(edges[i].ax) < kFlat) continue;
        r.of[i] = 1.0 / edges[i].ax;
        r.exact = r.exact && powerOfTwo(edges[i].ax);
    }
#if defined(__SSE2__)
    auto flat = [&](int i) { return std::fabs(edges[i].ax) < kFlat; };
    auto opposite = [&](int i) { return !flat(i) && !flat(i + 1) && (edges[i].ax > 0) != (edges[i + 1].ax > 0); };
    auto side = [&](int a, int b) {
        return Reciprocals::Side{_mm_set_pd(edges[b].ay, edges[a].ay), _mm_set_pd(edges[b].c, edges[a].c),
                                 _mm_set_pd(r.of[b], r.of[a]), _mm_set_pd(-r.of[b], -r.of[a])};
    };
    const int left0 = edges[0].ax > 0 ? 0 : 1, left2 = edges[2].ax > 0 ? 2 : 3;
    if (opposite(0) && opposite(2)) {
        r.form = Reciprocals::Form::Turned;
        r.first = side(left0, left2);
        r.second = side(1 - left0, 5 - left2);
    } else if (opposite(0) && flat(2) && flat(3)) {
        r.form = Reciprocals::Form::Upright;
        r.first = side(left0, 1 - left0);
        r.second = side(2, 3);
    } else if (opposite(2) && flat(0) && flat(1)) {
        r.form = Reciprocals::Form::Upright;
        r.first = side(left2, 5 - left2);
        r.second = side(0, 1);
    }
#endif
    return r;
}

// clampToInt(std::floor(v), lo, hi) and the same with std::ceil, worked out inline: rows
// call them often, and without SSE4.1 the library's are calls.
inline int floorWithin(double v, int lo, int hi) {
    if (!(v >= lo)) return lo;
    if (v > hi) return hi;
    const int i = static_cast<int>(v);
    return i > v ? i - 1 : i;
}
inline int ceilWithin(double v, int lo, int hi) {
    if (!(v >= lo)) return lo;
    if (v > hi) return hi;
    const int i = static_cast<int>(v);
    return i < v ? i + 1 : i;
}

/// The row's limits from floor(lo - 0.5), ceil(hi - 0.5), ceil(fullLo - 0.5) and floor(fullHi - 0.5).
inline bool columnsFrom(int lo, int hi, int fullLo, int fullHi, int width, Limits& out) {
    out.xa = std::max(0, lo + 1);
    out.xb = std::min(width - 1, hi - 1);
    out.fa = std::max(out.xa, fullLo);
    out.fb = std::min(out.xb, fullHi);
    if (out.fa > out.fb) out.fa = out.xb + 1, out.fb = out.xb;
    return out.xa <= out.xb;
}

/// The limits of row cy on a target `width` pixels wide; false when no pixel of it is inside.
/// Divide picks exact division by the slopes, else multiplication by their reciprocals; with
/// settled null the two must agree (exact reciprocals), else *settled tells whether they do.
/// Edge by edge, for any quad.
template <bool Divide>
[[gnu::always_inline]] inline bool scalarLimits(const Edge (&edges)[4], const Reciprocals& r, double cy, int width,
                                            Limits& out, bool* settled) {
    // Where on this row each edge lets the quad be (lo..hi) and be whole (fullLo..fullHi).
    double lo = -1, hi = width + 1, fullLo = -1, fullHi = width + 1;
    for (int i = 0; i < 4; ++i) {
        const Edge& e = edges[i];
        const double k = e.ay * cy + e.c;
        if (std::fabs(e.ax) < kFlat) {
            if (k <= 0) return false;
            if (k < 1) fullLo = width + 1;
            continue;
        }
        const double zero = Divide ? -k / e.ax : -k * r.of[i], one = Divide ? (1 - k) / e.ax : (1 - k) * r.of[i];
        if (e.ax > 0) {
            lo = std::max(lo, zero);
            fullLo = std::max(fullLo, one);
        } else {
            hi = std::min(hi, zero);
            fullHi = std::min(fullHi, one);
        }
    }
    // The four columns follow from lo, hi, fullLo and fullHi only through floor and ceil of
    // v - 0.5 kept within -2..width + 2 (and lo >= hi gives xa > xb). A product with a
    // reciprocal is within 3 * 2^-53 of the quotient relative to it, and max and min move no
    // further than their operands. Where it counts, |v| < 2^30 (rows narrower than that), so
    // v is within 2^-21 of its exact value and v - 0.5 within 2^-20 with both roundings of
    // the subtraction; beyond width + 3 either side the clamp gives the same column either
    // way. So unless v - 0.5 lies within 2^-20 of a whole number, floor and ceil agree.
    if (!Divide && settled) {
        const auto clear = [width](double v) {
            const double t = v - 0.5;
            if (!(t > -3 && t < width + 3)) return true;
            const double f = std::fabs(t - static_cast<double>(static_cast<int>(t)));  // 0..1 past whole
            return f > 0x1p-20 && f < 1 - 0x1p-20;
        };
        *settled = clear(lo) && clear(hi) && clear(fullLo) && clear(fullHi);
    }
    // An edge far off the row puts its limits far beyond the buffer: clamped before converting.
    return columnsFrom(floorWithin(lo - 0.5, -2, width + 2), ceilWithin(hi - 0.5, -2, width + 2),
                       ceilWithin(fullLo - 0.5, -2, width + 2), floorWithin(fullHi - 0.5, -2, width + 2), width, out);
}

#if defined(__SSE2__)
/// The floor of each lane (within 2^51 of 0) as a 64-bit whole number, and how far each lies
/// from its nearest one (0..0.5). Adding 1.5 * 2^52 rounds to the nearest, held in the low
/// bits; one less where that is above.
[[gnu::always_inline]] inline __m128i floorsOf(__m128d v, __m128d& offWhole) {
    const __m128d magic = _mm_set1_pd(0x1.8p52), rounded = _mm_add_pd(v, magic), nearest = _mm_sub_pd(rounded, magic);
    offWhole = _mm_and_pd(_mm_sub_pd(v, nearest), _mm_castsi128_pd(_mm_set1_epi64x(INT64_MAX)));
    return _mm_add_epi64(_mm_sub_epi64(_mm_castpd_si128(rounded), _mm_castpd_si128(magic)),
                         _mm_castpd_si128(_mm_cmpgt_pd(nearest, v)));
}

/// The columns from [lo, fullLo] and [hi, fullHi] as scalarLimits works them out, and with
/// Check whether each of the four lies more than 2^-20 off a whole number, as it tests.
/// They are kept within -2.5..width + 2.5, not -2..width + 2 as there: the columns this
/// changes (-3 for a floor, width + 3 for a ceil) are clamped to the same ones by
/// columnsFrom, or empty the whole part as -2 and width + 2 do.
template <bool Check>
[[gnu::always_inline]] inline bool columnsOf(__m128d low, __m128d high, int width, Limits& out, bool* settled) {
    // ceil(t) is -floor(-t): fullLo and hi go negated, so that one floor serves all four.
    const double edge = width + 2.5;
    const __m128d half = _mm_set1_pd(0.5);
    __m128d a = _mm_xor_pd(_mm_sub_pd(low, half), _mm_set_pd(-0.0, 0.0));   // [lo - .5, -(fullLo - .5)]
    __m128d b = _mm_xor_pd(_mm_sub_pd(high, half), _mm_set_pd(0.0, -0.0));  // [-(hi - .5), fullHi - .5]
    a = _mm_min_pd(_mm_max_pd(a, _mm_set_pd(-edge, -2.5)), _mm_set_pd(2.5, edge));
    b = _mm_min_pd(_mm_max_pd(b, _mm_set_pd(-2.5, -edge)), _mm_set_pd(edge, 2.5));
    __m128d offA, offB;
    const __m128i fa = floorsOf(a, offA), fb = floorsOf(b, offB);
    if constexpr (Check) {
        const __m128d near = _mm_set1_pd(0x1p-20);
        *settled = _mm_movemask_pd(_mm_or_pd(_mm_cmple_pd(offA, near), _mm_cmple_pd(offB, near))) == 0;
    }
    // The low halves of the four: floor(lo - .5), -ceil(fullLo - .5), -ceil(hi - .5), floor(fullHi - .5).
    alignas(16) int32_t c[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(c), _mm_castps_si128(_mm_shuffle_ps(
                                                       _mm_castsi128_ps(fa), _mm_castsi128_ps(fb), _MM_SHUFFLE(2, 0, 2, 0))));
    return columnsFrom(c[0], -c[2], -c[1], c[3], width, out);
}

/// scalarLimits multiplying, two edges at a time. lo, fullLo, hi and fullHi come out bit for
/// bit as there: k * -r is -k * r, and max_pd(x, acc) is std::max(acc, x) (and min_pd
/// likewise), NaN and all.
template <bool Check>
[[gnu::always_inline]] inline bool pairedLimits(const Reciprocals& r, double cy, int width, Limits& out,
                                                bool* settled) {
    const __m128d y = _mm_set1_pd(cy), one = _mm_set1_pd(1.0), below = _mm_set1_pd(-1.0),
                  beyond = _mm_set1_pd(width + 1.0);
    const Reciprocals::Side &p = r.first, &q = r.second;
    const __m128d kp = _mm_add_pd(_mm_mul_pd(p.ay, y), p.c), kq = _mm_add_pd(_mm_mul_pd(q.ay, y), q.c);
    const __m128d zeroP = _mm_mul_pd(kp, p.negated), oneP = _mm_mul_pd(_mm_sub_pd(one, kp), p.reciprocal);
    if (r.form == Reciprocals::Form::Upright) {
        // Along the row: outside unless both are above 0, partly inside unless both reach 1.
        if (_mm_movemask_pd(_mm_cmple_pd(kq, _mm_setzero_pd()))) {
            if constexpr (Check) *settled = true;  // as dividing finds
            return false;
        }
        const bool partly = _mm_movemask_pd(_mm_cmplt_pd(kq, one));
        const __m128d low = _mm_max_pd(_mm_unpacklo_pd(zeroP, oneP), below);
        const __m128d high = _mm_min_pd(_mm_unpackhi_pd(zeroP, oneP), beyond);
        const bool some = columnsOf<Check>(low, high, width, out, settled);
        // There scalarLimits puts fullLo at width + 1 or beyond: no pixel wholly inside.
        if (partly) out.fa = out.xb + 1, out.fb = out.xb;
        return some;
    }
    const __m128d zeroQ = _mm_mul_pd(kq, q.negated), oneQ = _mm_mul_pd(_mm_sub_pd(one, kq), q.reciprocal);
    // [lo, fullLo] and [hi, fullHi], each edge taken in the order scalarLimits takes them.
    const __m128d low = _mm_max_pd(_mm_unpackhi_pd(zeroP, oneP), _mm_max_pd(_mm_unpacklo_pd(zeroP, oneP), below));
    const __m128d high = _mm_min_pd(_mm_unpackhi_pd(zeroQ, oneQ), _mm_min_pd(_mm_unpacklo_pd(zeroQ, oneQ), beyond));
    return columnsOf<Check>(low, high, width, out, settled);
}
#endif

/// scalarLimits, two edges at a time where they pair up.
template <bool Divide>
[[gnu::always_inline]] inline bool limitsOf(const Edge (&edges)[4], const Reciprocals& r, double cy, int width,
                                            Limits& out, bool* settled) {
#if defined(__SSE2__)
    if (!Divide && r.form != Reciprocals::Form::Edges)
        return settled ? pairedLimits<true>(r, cy, width, out, settled) : pairedLimits<false>(r, cy, width, out, nullptr);
#endif
    return scalarLimits<Divide>(edges, r, cy, width, out, settled);
}

/// The limits of row cy, exactly as dividing by the slopes gives them.
[[gnu::always_inline]] inline bool rowLimits(const Edge (&edges)[4], const Reciprocals& r, double cy, int width, Limits& out) {
    if (r.exact) return limitsOf<false>(edges, r, cy, width, out, nullptr);
    bool settled = false;
    const bool some = limitsOf<false>(edges, r, cy, width, out, &settled);
    return settled ? some : scalarLimits<true>(edges, r, cy, width, out, nullptr);
}

/// Where on a row the pixel centres may be within a convex outline: each of its sides,
/// worked out ahead so that a row costs a multiply and an add a side. Slightly off the exact
/// solution (a few units in the last place), so only for outlines with slack to spare.
struct CropLimits {
    /// Sides crossing row centre cy at slope * cy + offset, filled up to an even count with
    /// one that limits nothing, so that they go two at a time.
    struct Sides {
        alignas(16) double slope[16];
        alignas(16) double offset[16];
        int count = 0;
        void put(double slope_, double offset_, double none) {
            slope[count] = slope_, offset[count] = offset_;
            if (count % 2 == 0) slope[count + 1] = 0, offset[count + 1] = none;
            ++count;
        }
    };
    /// Those with the inside right of them, left of them, and along the row (inside where positive).
    Sides lefts, rights, alongs;
    int count = 0;  // of all sides, up to 16
    /// Adds the side where e is zero, e being positive inside.
    void add(const Edge& e) {
        ++count;
        constexpr double inf = std::numeric_limits<double>::infinity();
        if (std::fabs(e.ax) < 1e-9)  // so nearly along the row that it shifts by under 1e-5 px across it
            return alongs.put(e.ay, e.c, 1);
        const double across = -1 / e.ax;
        (e.ax > 0 ? lefts : rights).put(e.ay * across, e.c * across, e.ax > 0 ? -inf : inf);
    }
    void clear() { lefts.count = rights.count = alongs.count = count = 0; }
    /// Narrows lo..hi to where row cy lies inside; false for nowhere. Max and min keep their
    /// other operand over a NaN, so the order of the sides changes nothing.
    bool narrow(double cy, double& lo, double& hi) const {
#if defined(__SSE2__)
        const __m128d y = _mm_set1_pd(cy);
        const auto at = [y](const Sides& s, int i) {
            return _mm_add_pd(_mm_mul_pd(_mm_load_pd(s.slope + i), y), _mm_load_pd(s.offset + i));
        };
        __m128d least = _mm_set1_pd(1.0), l = _mm_set1_pd(lo), h = _mm_set1_pd(hi);
        for (int i = 0; i < alongs.count; i += 2) least = _mm_min_pd(at(alongs, i), least);
        if (_mm_movemask_pd(_mm_cmple_pd(least, _mm_setzero_pd()))) return false;
        for (int i = 0; i < lefts.count; i += 2) l = _mm_max_pd(at(lefts, i), l);
        for (int i = 0; i < rights.count; i += 2) h = _mm_min_pd(at(rights, i), h);
        lo = _mm_cvtsd_f64(_mm_max_sd(l, _mm_unpackhi_pd(l, l)));
        hi = _mm_cvtsd_f64(_mm_min_sd(h, _mm_unpackhi_pd(h, h)));
#else
        for (int i = 0; i < alongs.count; ++i)
            if (alongs.slope[i] * cy + alongs.offset[i] <= 0) return false;
        for (int i = 0; i < lefts.count; ++i) lo = std::max(lo, lefts.slope[i] * cy + lefts.offset[i]);
        for (int i = 0; i < rights.count; ++i) hi = std::min(hi, rights.slope[i] * cy + rights.offset[i]);
#endif
        return lo < hi;
    }
    /// The columns of row cy whose centres may lie inside on a target `width` pixels wide:
    /// floor and ceil of narrow's lo - 0.5 and hi - 0.5, narrowed from -1..width + 1 and so
    /// within -2..width + 1; false for none.
    bool columns(double cy, int width, int& from, int& to) const {
        double lo = -1, hi = width + 1;
        if (!narrow(cy, lo, hi)) return false;
#if defined(__SSE2__)
        // ceil(t) is -floor(-t). lo - 0.5 is at least -1.5 and -(hi - 0.5) at least
        // -(width + 0.5); beyond width + 2.5 and 2.5 they would give the columns the clamps
        // to width + 2 and -2 give.
        __m128d t = _mm_xor_pd(_mm_sub_pd(_mm_set_pd(hi, lo), _mm_set1_pd(0.5)), _mm_set_pd(-0.0, 0.0));
        t = _mm_min_pd(t, _mm_set_pd(2.5, width + 2.5));
        __m128d off;
        const __m128i f = floorsOf(t, off);
        from = _mm_cvtsi128_si32(f);
        to = -_mm_cvtsi128_si32(_mm_unpackhi_epi64(f, f));
#else
        from = floorWithin(lo - 0.5, -2, width + 2);
        to = ceilWithin(hi - 0.5, -2, width + 2);
#endif
        return true;
    }
};

}  // namespace engine::rows

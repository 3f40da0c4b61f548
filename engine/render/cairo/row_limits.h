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
    /// When no edge lies along the row and each opposite pair has one edge limiting a row on
    /// the left and one on the right (every turned quad): those edges, lane 0 from edges 0
    /// and 1, lane 1 from edges 2 and 3, so that a row works out two edges an instruction.
    bool paired = false;
    struct Side {
        __m128d ay, c, reciprocal, negated;  // negated: -reciprocal
    };
    Side left{}, right{};
#endif
};

/// Whether v (normal, as every slope not taken as parallel is) is a power of two.
inline bool powerOfTwo(double v) { return (std::bit_cast<uint64_t>(v) & ((uint64_t{1} << 52) - 1)) == 0; }

inline Reciprocals reciprocalsOf(const Edge (&edges)[4]) {
    Reciprocals r;
    bool alongRow = false;
    for (int i = 0; i < 4; ++i) {
        if (std::fabs(edges[i].ax) < kFlat) {
            alongRow = true;
            continue;
        }
        r.of[i] = 1.0 / edges[i].ax;
        r.exact = r.exact && powerOfTwo(edges[i].ax);
    }
#if defined(__SSE2__)
    const bool opposite = (edges[0].ax > 0) != (edges[1].ax > 0) && (edges[2].ax > 0) != (edges[3].ax > 0);
    r.paired = !alongRow && opposite;
    if (r.paired) {
        const int l0 = edges[0].ax > 0 ? 0 : 1, l1 = edges[2].ax > 0 ? 2 : 3, r0 = 1 - l0, r1 = 5 - l1;
        auto side = [&](int a, int b) {
            return Reciprocals::Side{_mm_set_pd(edges[b].ay, edges[a].ay), _mm_set_pd(edges[b].c, edges[a].c),
                                     _mm_set_pd(r.of[b], r.of[a]), _mm_set_pd(-r.of[b], -r.of[a])};
        };
        r.left = side(l0, l1);
        r.right = side(r0, r1);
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
    out.xa = std::max(0, floorWithin(lo - 0.5, -2, width + 2) + 1);
    out.xb = std::min(width - 1, ceilWithin(hi - 0.5, -2, width + 2) - 1);
    out.fa = std::max(out.xa, ceilWithin(fullLo - 0.5, -2, width + 2));
    out.fb = std::min(out.xb, floorWithin(fullHi - 0.5, -2, width + 2));
    if (out.fa > out.fb) out.fa = out.xb + 1, out.fb = out.xb;
    return out.xa <= out.xb;
}

#if defined(__SSE2__)
/// scalarLimits multiplying, for paired edges. lo, fullLo, hi and fullHi come out bit for bit
/// as there: k * -r is -k * r, and max_pd(x, acc) is std::max(acc, x) (and min_pd likewise),
/// NaN and all. A column is then floor or ceil of v - 0.5 kept within -2.5..width + 2.5, not
/// -2..width + 2 as there: the columns it changes (-3 for a floor, width + 3 for a ceil) are
/// clamped to the same ones below, or empty the whole part as -2 and width + 2 do. The settled
/// test is the one there: v - 0.5 more than 2^-20 off its nearest whole number.
template <bool Check>
[[gnu::always_inline]] inline bool pairedLimits(const Reciprocals& r, double cy, int width, Limits& out,
                                                bool* settled) {
    const __m128d y = _mm_set1_pd(cy), one = _mm_set1_pd(1.0);
    const __m128d kl = _mm_add_pd(_mm_mul_pd(r.left.ay, y), r.left.c);
    const __m128d kr = _mm_add_pd(_mm_mul_pd(r.right.ay, y), r.right.c);
    const __m128d zeroL = _mm_mul_pd(kl, r.left.negated), oneL = _mm_mul_pd(_mm_sub_pd(one, kl), r.left.reciprocal);
    const __m128d zeroR = _mm_mul_pd(kr, r.right.negated), oneR = _mm_mul_pd(_mm_sub_pd(one, kr), r.right.reciprocal);
    // [lo, fullLo] and [hi, fullHi], each edge taken in the order scalarLimits takes them.
    __m128d low = _mm_max_pd(_mm_unpacklo_pd(zeroL, oneL), _mm_set1_pd(-1.0));
    low = _mm_max_pd(_mm_unpackhi_pd(zeroL, oneL), low);
    __m128d high = _mm_min_pd(_mm_unpacklo_pd(zeroR, oneR), _mm_set1_pd(width + 1.0));
    high = _mm_min_pd(_mm_unpackhi_pd(zeroR, oneR), high);
    // ceil(t) is -floor(-t): fullLo and hi go negated, so that one floor serves all four.
    const double edge = width + 2.5;
    const __m128d half = _mm_set1_pd(0.5);
    __m128d a = _mm_xor_pd(_mm_sub_pd(low, half), _mm_set_pd(-0.0, 0.0));    // [lo, -fullLo] - 0.5 and negated
    __m128d b = _mm_xor_pd(_mm_sub_pd(high, half), _mm_set_pd(0.0, -0.0));   // [-hi, fullHi] likewise
    a = _mm_min_pd(_mm_max_pd(a, _mm_set_pd(-edge, -2.5)), _mm_set_pd(2.5, edge));
    b = _mm_min_pd(_mm_max_pd(b, _mm_set_pd(-2.5, -edge)), _mm_set_pd(edge, 2.5));
    // Plus 1.5 * 2^52 rounds to the nearest whole number, held in the low bits; one less where above.
    const __m128d magic = _mm_set1_pd(0x1.8p52);
    const __m128d ra = _mm_add_pd(a, magic), rb = _mm_add_pd(b, magic);
    const __m128d na = _mm_sub_pd(ra, magic), nb = _mm_sub_pd(rb, magic);
    const __m128i fa = _mm_add_epi64(_mm_sub_epi64(_mm_castpd_si128(ra), _mm_castpd_si128(magic)),
                                     _mm_castpd_si128(_mm_cmpgt_pd(na, a)));
    const __m128i fb = _mm_add_epi64(_mm_sub_epi64(_mm_castpd_si128(rb), _mm_castpd_si128(magic)),
                                     _mm_castpd_si128(_mm_cmpgt_pd(nb, b)));
    if constexpr (Check) {
        const __m128d size = _mm_castsi128_pd(_mm_set1_epi64x(INT64_MAX)), near = _mm_set1_pd(0x1p-20);
        const __m128d da = _mm_and_pd(_mm_sub_pd(a, na), size), db = _mm_and_pd(_mm_sub_pd(b, nb), size);
        *settled = _mm_movemask_pd(_mm_or_pd(_mm_cmple_pd(da, near), _mm_cmple_pd(db, near))) == 0;
    }
    // The low halves of the four: floor(lo - .5), -ceil(fullLo - .5), -ceil(hi - .5), floor(fullHi - .5).
    alignas(16) int32_t c[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(c), _mm_castps_si128(_mm_shuffle_ps(
                                                       _mm_castsi128_ps(fa), _mm_castsi128_ps(fb), _MM_SHUFFLE(2, 0, 2, 0))));
    out.xa = std::max(0, c[0] + 1);
    out.xb = std::min(width - 1, -c[2] - 1);
    out.fa = std::max(out.xa, -c[1]);
    out.fb = std::min(out.xb, c[3]);
    if (out.fa > out.fb) out.fa = out.xb + 1, out.fb = out.xb;
    return out.xa <= out.xb;
}
#endif

/// scalarLimits, two edges at a time where they pair up.
template <bool Divide>
[[gnu::always_inline]] inline bool limitsOf(const Edge (&edges)[4], const Reciprocals& r, double cy, int width,
                                            Limits& out, bool* settled) {
#if defined(__SSE2__)
    if (!Divide && r.paired)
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
        alignas(16) double slope[8];
        alignas(16) double offset[8];
        int count = 0;
        void put(double slope_, double offset_, double none) {
            slope[count] = slope_, offset[count] = offset_;
            if (count % 2 == 0) slope[count + 1] = 0, offset[count + 1] = none;
            ++count;
        }
    };
    /// Those with the inside right of them, left of them, and along the row (inside where positive).
    Sides lefts, rights, alongs;
    int count = 0;  // of all sides, up to 8
    /// Adds the side where e is zero, e being positive inside.
    void add(const Edge& e) {
        ++count;
        constexpr double inf = std::numeric_limits<double>::infinity();
        if (std::fabs(e.ax) < 1e-9)  // so nearly along the row that it shifts by under 1e-5 px across it
            return alongs.put(e.ay, e.c, 1);
        (e.ax > 0 ? lefts : rights).put(-e.ay / e.ax, -e.c / e.ax, e.ax > 0 ? -inf : inf);
    }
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
};

}  // namespace engine::rows

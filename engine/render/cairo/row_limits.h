#pragma once
// Where a row of pixels crosses a quad: the columns inside its four edges and those wholly
// inside. Worked out for every row of every quad, so by multiplying with reciprocals of the
// edges' slopes set up once per quad; the few rows where that could round to other columns
// than dividing does are divided as before. Also where a row crosses the outline of a
// picture's visible part, which has slack to spare and so needs no exact division.
#include <algorithm>
#include <cmath>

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
};

inline Reciprocals reciprocalsOf(const Edge (&edges)[4]) {
    Reciprocals r;
    for (int i = 0; i < 4; ++i) {
        if (std::fabs(edges[i].ax) < kFlat) continue;
        r.of[i] = 1.0 / edges[i].ax;
        int exponent = 0;
        r.exact = r.exact && std::fabs(std::frexp(edges[i].ax, &exponent)) == 0.5;
    }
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
template <bool Divide>
[[gnu::always_inline]] inline bool limitsOf(const Edge (&edges)[4], const Reciprocals& r, double cy, int width,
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

/// The limits of row cy, exactly as dividing by the slopes gives them.
[[gnu::always_inline]] inline bool rowLimits(const Edge (&edges)[4], const Reciprocals& r, double cy, int width, Limits& out) {
    if (r.exact) return limitsOf<false>(edges, r, cy, width, out, nullptr);
    bool settled = false;
    const bool some = limitsOf<false>(edges, r, cy, width, out, &settled);
    return settled ? some : limitsOf<true>(edges, r, cy, width, out, nullptr);
}

/// Where on a row the pixel centres may be within a convex outline: each of its sides,
/// worked out ahead so that a row costs a multiply and an add a side. Slightly off the exact
/// solution (a few units in the last place), so only for outlines with slack to spare.
struct CropLimits {
    struct Side {
        double slope = 0, offset = 0;  // the side crosses row centre cy at slope * cy + offset
        int kind = 0;                  // > 0: pixels right of it are inside; < 0: left; 0: along the row
    };
    Side sides[8];
    int count = 0;
    /// Adds the side where e is zero, e being positive inside.
    void add(const Edge& e) {
        Side& side = sides[count++];
        if (std::fabs(e.ax) < 1e-9) {  // so nearly along the row that it shifts by under 1e-5 px across it
            side = {e.ay, e.c, 0};
            return;
        }
        side = {-e.ay / e.ax, -e.c / e.ax, e.ax > 0 ? 1 : -1};
    }
    /// Narrows lo..hi to where row cy lies inside; false for nowhere.
    bool narrow(double cy, double& lo, double& hi) const {
        for (int i = 0; i < count; ++i) {
            const Side& side = sides[i];
            const double at = side.slope * cy + side.offset;
            if (side.kind > 0) lo = std::max(lo, at);
            else if (side.kind < 0) hi = std::min(hi, at);
            else if (at <= 0) return false;
        }
        return lo < hi;
    }
};

}  // namespace engine::rows

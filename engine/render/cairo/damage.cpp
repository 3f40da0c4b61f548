#include "engine/render/cairo/damage.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Damage this close together on a row is painted as one: a gap costs less than another rectangle.
constexpr int kJoinGap = 16;
// Two bands of rows are painted as one when that paints at most this many pixels more...
constexpr long kJoinPixels = 4096;
// ...or at most this share more than the two.
constexpr double kJoinShare = 0.25;

/// Columns from..to-1.
struct Span {
    int from = 0, to = 0;
    bool operator==(const Span&) const = default;
};

struct Band {
    int top = 0, bottom = 0;  // rows top..bottom-1
    std::vector<Span> spans;  // left to right, apart
    long area() const {
        long a = 0;
        for (const Span& s : spans) a += s.to - s.from;
        return a * (bottom - top);
    }
};

/// The spans sorted and joined where they overlap or lie close.
void join(std::vector<Span>& spans) {
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
    size_t kept = 0;
    for (const Span& s : spans) {
        if (kept > 0 && s.from <= spans[kept - 1].to + kJoinGap) spans[kept - 1].to = std::max(spans[kept - 1].to, s.to);
        else spans[kept++] = s;
    }
    spans.resize(kept);
}

int clampTo(double v, int lo, int hi) { return v >= lo ? (v <= hi ? static_cast<int>(v) : hi) : lo; }

}  // namespace

PixelRect pixelsTouched(const Quad& quad, int width, int height) {
    const Rect box = quad.toPixels.applyToRect({0, 0, quad.width, quad.height});
    // A pixel of margin all round: the quad is placed on whole pixels by up to half a pixel.
    const double left = std::floor(box.getMinX()) - 1, right = std::ceil(box.getMaxX()) + 1;
    const double top = std::floor(box.getMinY()) - 1, bottom = std::ceil(box.getMaxY()) + 1;
    if (std::isnan(left) || std::isnan(right) || std::isnan(top) || std::isnan(bottom))
        return {0, 0, width, height};  // cannot tell: every pixel
    const int x0 = clampTo(left, 0, width), x1 = clampTo(right, 0, width);
    const int y0 = clampTo(top, 0, height), y1 = clampTo(bottom, 0, height);
    if (x0 >= x1 || y0 >= y1) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

void changedRects(const std::vector<Quad>& before, const std::vector<Quad>& after, int width, int height,
                  std::vector<PixelRect>& out) {
    // Quads are paired in drawing order from the front and, past the first difference, from the
    // back as well, so one quad coming or going in the middle leaves the rest paired. A pixel
    // outside the boxes of the quads that differ from their pair is drawn by the same quads
    // in the same order, so it comes out the same.
    const size_t common = std::min(before.size(), after.size());
    size_t back = 0;
    while (back < common && drawsAlike(before[before.size() - 1 - back], after[after.size() - 1 - back])) ++back;
    std::vector<PixelRect> boxes;
    auto add = [&](const Quad& q) {
        const PixelRect r = pixelsTouched(q, width, height);
        if (!r.empty()) boxes.push_back(r);
    };
    for (size_t i = 0; i < before.size() - back || i < after.size() - back; ++i) {
        const bool inBefore = i < before.size() - back, inAfter = i < after.size() - back;
        if (inBefore && inAfter && drawsAlike(before[i], after[i])) continue;
        if (inBefore) add(before[i]);
        if (inAfter) add(after[i]);
    }
    if (boxes.empty()) return;

    // Bands between the rows where a box starts or ends, each with the columns its boxes cover.
    std::vector<int> edges;
    for (const PixelRect& r : boxes) edges.insert(edges.end(), {r.y, r.y + r.height});
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<Band> bands;
    for (size_t e = 0; e + 1 < edges.size(); ++e) {
        Band band{edges[e], edges[e + 1], {}};
        for (const PixelRect& r : boxes)
            if (r.y <= band.top && r.y + r.height >= band.bottom) band.spans.push_back({r.x, r.x + r.width});
        if (band.spans.empty()) continue;
        join(band.spans);
        // Joined with the band above when they touch and that adds little to paint.
        if (!bands.empty() && bands.back().bottom == band.top) {
            Band& above = bands.back();
            Band both{above.top, band.bottom, above.spans};
            if (above.spans != band.spans) {
                both.spans.insert(both.spans.end(), band.spans.begin(), band.spans.end());
                join(both.spans);
            }
            const long parts = above.area() + band.area(), extra = both.area() - parts;
            if (extra <= kJoinPixels || extra <= kJoinShare * static_cast<double>(parts)) {
                above = std::move(both);
                continue;
            }
        }
        bands.push_back(std::move(band));
    }
    for (const Band& band : bands)
        for (const Span& s : band.spans) out.push_back({s.from, band.top, s.to - s.from, band.bottom - band.top});
}

}  // namespace engine

#include "engine/render/cairo/visible_texels.h"

#include <algorithm>
#include <climits>

#include "engine/render/cairo/quad_blitter.h"

namespace engine {

void scanRow(const uint32_t* row, int width, int& from, int& to, int& opaqueFrom, int& opaqueTo) {
    from = 0;
    to = width - 1;
    while (from <= to && row[from] == 0) ++from;
    while (to >= from && row[to] == 0) --to;
    opaqueFrom = 0;
    opaqueTo = -1;
    for (int x = from; x <= to;) {
        if (row[x] < 0xFF000000u) {
            ++x;
            continue;
        }
        const int start = x;
        while (x <= to && row[x] >= 0xFF000000u) ++x;
        if (x - start > opaqueTo - opaqueFrom + 1) opaqueFrom = start, opaqueTo = x - 1;
    }
}

RowRuns rowRunsOf(const Texture& texture) {
    RowRuns runs;
    const auto rows = static_cast<size_t>(std::max(0, texture.height));
    const auto columns = static_cast<size_t>(std::max(0, texture.width));
    runs.from.resize(rows);
    runs.to.resize(rows);
    runs.opaqueFrom.resize(rows);
    runs.opaqueTo.resize(rows);
    runs.columnFrom.assign(columns, 0);
    runs.columnTo.assign(columns, -1);
    for (size_t y = 0; y < rows; ++y) {
        const uint32_t* row = texture.pixels + static_cast<ptrdiff_t>(y) * texture.stride;
        scanRow(row, texture.width, runs.from[y], runs.to[y], runs.opaqueFrom[y], runs.opaqueTo[y]);
        for (int x = runs.from[y]; x <= runs.to[y]; ++x) {
            if (row[x] == 0) continue;
            const auto c = static_cast<size_t>(x);
            if (runs.columnTo[c] < 0) runs.columnFrom[c] = static_cast<int>(y);
            runs.columnTo[c] = static_cast<int>(y);
        }
    }
    return runs;
}

TexelBox visibleBox(const Texture& texture) {
    TexelBox box{texture.width, texture.height, 0, 0, {INT_MIN, INT_MIN, INT_MIN, INT_MIN}};
    for (int y = 0; y < texture.height; ++y) {
        const uint32_t* row = texture.pixels + static_cast<ptrdiff_t>(y) * texture.stride;
        int first = 0, last = texture.width - 1;
        while (first <= last && row[first] == 0) ++first;
        if (first > last) continue;
        while (row[last] == 0) --last;
        box.x0 = std::min(box.x0, first);
        box.y0 = std::min(box.y0, y);
        box.x1 = std::max(box.x1, last + 1);
        box.y1 = y + 1;
        for (const int sx : {1, -1})
            for (const int sy : {1, -1}) {
                int& d = box.diagonal[TexelBox::cornerIndex(sx, sy)];
                d = std::max(d, sx * (sx > 0 ? last : first) + sy * y);
            }
    }
    return box.empty() ? TexelBox{} : box;
}

void clearBeyondCorners(const TexelBox& box, const RowRuns* runs, const SampledTexels& t, double slack,
                        double (&bounds)[4]) {
    // A sample past the sampled texels on a corner's side reads the two texel columns (or
    // rows) at their edge, wherever along them it is: what is visible there is reached, from
    // up to reachX + reachY further toward the corner. So each side needs only the lowest and
    // highest visible texel across its two lines (from > to for none).
    struct Span {
        int from = INT_MAX, to = INT_MIN;
    };
    const auto side = [](int edge, int inward, int first, int last, int from, int to, const std::vector<int>* runFrom,
                         const std::vector<int>* runTo) {
        Span span;
        for (const int at : {edge, edge + inward}) {
            if (at < first || at > last) continue;
            int a = from, b = to;  // not known: the whole line may be visible
            if (runFrom && static_cast<size_t>(at) < runFrom->size())
                a = std::max(a, (*runFrom)[static_cast<size_t>(at)]), b = std::min(b, (*runTo)[static_cast<size_t>(at)]);
            if (a <= b) span.from = std::min(span.from, a), span.to = std::max(span.to, b);
        }
        return span;
    };
    const std::vector<int>*columnFrom = runs ? &runs->columnFrom : nullptr, *columnTo = runs ? &runs->columnTo : nullptr,
    *rowFrom = runs ? &runs->from : nullptr, *rowTo = runs ? &runs->to : nullptr;
    // Index 0 the side toward +x (or +y), 1 toward -x.
    const Span columns[2] = {side(t.maxX, -1, t.minX, t.maxX, t.minY, t.maxY, columnFrom, columnTo),
                             side(t.minX, 1, t.minX, t.maxX, t.minY, t.maxY, columnFrom, columnTo)};
    const Span rows[2] = {side(t.maxY, -1, t.minY, t.maxY, t.minX, t.maxX, rowFrom, rowTo),
                          side(t.minY, 1, t.minY, t.maxY, t.minX, t.maxX, rowFrom, rowTo)};
    for (const int sx : {1, -1})
        for (const int sy : {1, -1}) {
            const int corner = TexelBox::cornerIndex(sx, sy);
            double& bound = bounds[corner];
            bound = box.diagonal[corner];
            if (bound >= TexelBox::kNoCut) continue;
            const int edgeX = sx > 0 ? t.maxX : t.minX, edgeY = sy > 0 ? t.maxY : t.minY;
            const Span &c = columns[sx > 0 ? 0 : 1], &r = rows[sy > 0 ? 0 : 1];
            // The farthest visible texel toward the corner on the two sides, in whole texels:
            // adding the reach once to the largest rounds as adding it to each would.
            bool any = false;
            int farthestSeen = INT_MIN;
            if (c.from <= c.to) any = true, farthestSeen = sx * edgeX + (sy > 0 ? c.to : -c.from);
            if (r.from <= r.to) any = true, farthestSeen = std::max(farthestSeen, sy * edgeY + (sx > 0 ? r.to : -r.from));
            if (any) bound = std::max(bound, farthestSeen + (t.reachX + t.reachY));
            // The 2 x 2 texels a sample reads lie within one texel of it along each axis.
            bound += 2 + slack;
            const double farthest = sx * edgeX + t.reachX + sy * edgeY + t.reachY;
            if (!(bound < farthest)) bound = TexelBox::kNoCut;
        }
}

}  // namespace engine

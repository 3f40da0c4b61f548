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

double clearBeyondCorner(const TexelBox& box, const RowRuns* runs, const SampledTexels& t, int sx, int sy,
                         double slack) {
    const int corner = TexelBox::cornerIndex(sx, sy);
    if (box.diagonal[corner] >= TexelBox::kNoCut) return TexelBox::kNoCut;
    double bound = box.diagonal[corner];
    // A sample past the sampled texels on this corner's side reads the two texel columns
    // (or rows) at their edge, wherever along them it is: what is visible there is reached,
    // from up to reachX + reachY further toward the corner.
    const double reach = t.reachX + t.reachY;
    const int edgeX = sx > 0 ? t.maxX : t.minX, edgeY = sy > 0 ? t.maxY : t.minY;
    for (const int x : {edgeX, edgeX - sx}) {
        if (x < t.minX || x > t.maxX) continue;
        int from = t.minY, to = t.maxY;  // not known: the whole column may be visible
        if (runs && static_cast<size_t>(x) < runs->columnFrom.size())
            from = std::max(from, runs->columnFrom[static_cast<size_t>(x)]),
            to = std::min(to, runs->columnTo[static_cast<size_t>(x)]);
        if (from <= to) bound = std::max(bound, sx * edgeX + std::max(sy * from, sy * to) + reach);
    }
    for (const int y : {edgeY, edgeY - sy}) {
        if (y < t.minY || y > t.maxY) continue;
        int from = t.minX, to = t.maxX;
        if (runs && static_cast<size_t>(y) < runs->from.size())
            from = std::max(from, runs->from[static_cast<size_t>(y)]),
            to = std::min(to, runs->to[static_cast<size_t>(y)]);
        if (from <= to) bound = std::max(bound, sy * edgeY + std::max(sx * from, sx * to) + reach);
    }
    // The 2 x 2 texels a sample reads lie within one texel of it along each axis.
    bound += 2 + slack;
    const double farthest = sx * edgeX + t.reachX + sy * edgeY + t.reachY;
    return bound < farthest ? bound : TexelBox::kNoCut;
}

}  // namespace engine

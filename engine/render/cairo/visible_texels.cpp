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
    TexelBox box{texture.width, texture.height, 0, 0, {}};
    std::fill(std::begin(box.cut), std::end(box.cut), INT_MIN);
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
        for (int i = 0; i < TexelBox::kCuts; ++i) {
            const int ax = TexelBox::kCutAlong[i][0], ay = TexelBox::kCutAlong[i][1];
            box.cut[i] = std::max(box.cut[i], ax * (ax > 0 ? last : first) + ay * y);
        }
    }
    return box.empty() ? TexelBox{} : box;
}

void clearBeyondCuts(const TexelBox& box, const RowRuns* runs, const SampledTexels& t, double slack,
                     double (&bounds)[TexelBox::kCuts]) {
    // A sample past the sampled texels on a side reads the two texel columns (or rows) at
    // its edge, wherever along them it is. So each side needs only the lowest and highest
    // visible texel across its two lines (from > to for none).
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
    for (int i = 0; i < TexelBox::kCuts; ++i) {
        const int ax = TexelBox::kCutAlong[i][0], ay = TexelBox::kCutAlong[i][1];
        const int wx = std::abs(ax), wy = std::abs(ay);
        double& bound = bounds[i];
        bound = box.cut[i];
        // An upright quad's rows take the wide path, where a clear pixel costs less than
        // working out a row's crop: cutting a few pixels off its rows' ends does not pay, so
        // its margins along the edge lines stack the filter's texel on the reach.
        if (!t.turned && wx != wy) bound = TexelBox::kNoCut;
        if (bound >= TexelBox::kNoCut) continue;
        const int edgeX = ax > 0 ? t.maxX : t.minX, edgeY = ay > 0 ? t.maxY : t.minY;
        const Span &c = columns[ax > 0 ? 0 : 1], &r = rows[ay > 0 ? 0 : 1];
        // A sample reads texels within one texel of it along each axis, so visible ones only
        // below the cut plus that much; or, beyond the sampled texels on a side, the visible
        // texels of its edge line, from up to the reach past it across the line and, along
        // it, within a texel (or the reach, past the next side too).
        const double off = slack * (wx + wy), lineOff = off + (t.turned ? 0 : wx + wy);
        bound += wx + wy + off;
        if (c.from <= c.to)
            bound = std::max(bound, ax * edgeX + ay * (ay > 0 ? c.to : c.from) + wx * t.reachX +
                                        wy * std::max(1.0, t.reachY) + lineOff);
        if (r.from <= r.to)
            bound = std::max(bound, ay * edgeY + ax * (ax > 0 ? r.to : r.from) + wy * t.reachY +
                                        wx * std::max(1.0, t.reachX) + lineOff);
        // How far along (ax, ay) samples go: to the sampled texels' corner, or for a slanted
        // direction, where the diagonal of its corner crosses their sides (in the corner's
        // own signs, samples lie within x <= ex, y <= ey, x + y <= diagonal).
        const double ex = (ax > 0 ? edgeX : -edgeX) + t.reachX, ey = (ay > 0 ? edgeY : -edgeY) + t.reachY;
        double farthest = wx * ex + wy * ey;
        if (wx != wy) {
            const double diagonal = bounds[(ax > 0 ? 0 : 2) + (ay > 0 ? 0 : 1)];  // worked out first
            if (diagonal < ex + ey) farthest = std::max(wx * ex + wy * (diagonal - ex), wx * (diagonal - ey) + wy * ey);
        }
        if (!(bound < farthest)) bound = TexelBox::kNoCut;
    }
}

}  // namespace engine

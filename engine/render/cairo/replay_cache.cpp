#include "engine/render/cairo/replay_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/cairo/damage.h"

namespace engine {
namespace {

// Small pictures cost little to filter again; kept copies are bounded in memory.
constexpr double kMinPixels = 4096;
// 96 MiB. A copy covering a whole 1920 x 1080 target takes 8,294,400 bytes, so twelve of them fit
// and a thirteenth is refused.
constexpr size_t kMaxBytes = size_t{96} << 20;

// How far ahead the rows of a kept copy are fetched while it is drawn.
constexpr int kRowsAhead = 3;

uint64_t mix(uint64_t h, uint64_t v) { return (h ^ v) * 0x100000001b3ull; }

uint64_t bitsOf(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

// The picture is known by the address of its pixels, as the Texture struct may be another one next
// frame. The key just picks a slot: toTexture.b and c and content are not in it, and drawsAlike
// decides whether two quads match. Needs a texture, which worthKeeping has checked.
uint64_t keyOf(const Quad& q) {
    uint64_t h = 0xcbf29ce484222325ull;
    h = mix(h, reinterpret_cast<uintptr_t>(q.texture->pixels));
    for (float f : {q.toPixels.a, q.toPixels.b, q.toPixels.c, q.toPixels.d, q.toPixels.tx, q.toPixels.ty,
                    q.toTexture.a, q.toTexture.d, q.toTexture.tx, q.toTexture.ty, q.width, q.height,
                    q.textureRect.origin.x, q.textureRect.origin.y})
        h = mix(h, bitsOf(f));
    return mix(h, (uint64_t{q.color.r} << 24) | (uint64_t{q.color.g} << 16) | (uint64_t{q.color.b} << 8) | q.color.a);
}

/// Starts loading the cache lines of pixels[from..to].
void fetchPixels(const uint32_t* pixels, int from, int to) {
    for (int x = from & ~15; x <= to; x += 16) {
        __builtin_prefetch(pixels + x);
        // A loop with no effect but prefetches may be deleted by the optimiser; this keeps it.
        asm volatile("");
    }
}

}  // namespace

bool ReplayCache::worthKeeping(const Quad& q) const {
    // Pixels that may change in place would leave a stale copy, a copy holds source pixels for
    // normal blending alone, and a picture drawn texel for texel has no filtering to save.
    if (!q.texture || !q.texture->stable || !drawnOver(q.blend) || drawnTexelForTexel(q)) return false;
    const Rect box = q.toPixels.applyToRect({0, 0, q.width, q.height});
    // Measured on the part inside the target: a 64 x 64 box just passes with 4096, but half off
    // the edge it counts 2048 and fails.
    const double w = std::min<double>(box.getMaxX(), m_width) - std::max<double>(box.getMinX(), 0);
    const double h = std::min<double>(box.getMaxY(), m_height) - std::max<double>(box.getMinY(), 0);
    return w > 0 && h > 0 && w * h >= kMinPixels;
}

void ReplayCache::keep(Entry& e, const Quad& q) {
    int first = 0, last = -1;
    if (!rowsTouched(q, m_height, first, last)) return;
    const size_t size = static_cast<size_t>(last - first + 1) * static_cast<size_t>(m_width);
    // Over the budget the entry stays without a copy: the quad is drawn directly, and plan tries
    // again next frame.
    if (m_bytes + size * 4 > kMaxBytes) return;
    e.firstRow = first;
    e.lastRow = last;
    const PixelRect box = pixelsTouched(q, m_width, m_height);
    e.firstColumn = box.x;
    e.lastColumn = box.x + box.width - 1;
    e.pixels.assign(size, 0);
    e.from.assign(static_cast<size_t>(last - first + 1), 0);
    e.to.assign(static_cast<size_t>(last - first + 1), -1);
    e.opaqueFrom.assign(static_cast<size_t>(last - first + 1), 0);
    e.opaqueTo.assign(static_cast<size_t>(last - first + 1), -1);
    e.filled.assign(static_cast<size_t>(last - first + 1), 0);
    e.hasCopy = true;
    m_bytes += size * 4;
}

void ReplayCache::plan(const std::vector<Quad>& quads, int width, int height, int threads) {
    if (width != m_width || height != m_height) clear();
    m_width = width;
    m_height = height;
    ++m_frame;
    m_quads = &quads;
    m_plan.assign(quads.size(), nullptr);
    if (m_setUps.size() < static_cast<size_t>(threads)) m_setUps.resize(static_cast<size_t>(threads));
    for (std::unique_ptr<SetUps>& own : m_setUps) {
        if (!own) own = std::make_unique<SetUps>();
        own->quads.resize(quads.size());
        own->frame.resize(quads.size(), 0);
    }
    for (size_t i = 0; i < quads.size(); ++i) {
        const Quad& q = quads[i];
        if (!worthKeeping(q)) continue;
        const uint64_t key = keyOf(q);
        auto found = m_entries.find(key);
        if (found != m_entries.end() && drawsAlike(found->second->quad, q)) {
            Entry& e = *found->second;
            if (e.frame == m_frame) continue;  // drawn twice this frame: the second directly
            e.frame = m_frame;
            // Seen unchanged a second frame running: worth filtering into a copy.
            if (!e.hasCopy) keep(e, q);
            if (e.hasCopy) m_plan[i] = &e;
            continue;
        }
        // Seen for the first time (most moving quads are, frame after frame): remembered in
        // an entry left over from a quad gone, if there is one.
        if (found == m_entries.end() && !m_spare.empty()) {
            m_spare.back().key() = key;
            found = m_entries.insert(std::move(m_spare.back())).position;
            m_spare.pop_back();
        } else if (found == m_entries.end()) {
            found = m_entries.emplace(key, std::make_unique<Entry>()).first;
        } else {
            m_bytes -= found->second->pixels.size() * 4;
        }
        Entry& e = *found->second;
        e = Entry{};
        e.quad = q;
        e.texture = *q.texture;
        e.quad.texture = &e.texture;
        e.frame = m_frame;
    }
    // Copies of quads not drawn this frame are dropped; entries without one are kept for reuse.
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        Entry& e = *it->second;
        if (e.frame == m_frame) {
            ++it;
            continue;
        }
        if (e.hasCopy || m_spare.size() >= quads.size()) {
            m_bytes -= e.pixels.size() * 4;
            it = m_entries.erase(it);
            continue;
        }
        const auto next = std::next(it);
        m_spare.push_back(m_entries.extract(it));
        it = next;
    }
}

void ReplayCache::paint(int thread, size_t index, const PixelBuffer& target, int firstRow, int lastRow,
                        int firstColumn, int lastColumn) {
    const Quad& q = (*m_quads)[index];
    Entry* e = index < m_plan.size() ? m_plan[index] : nullptr;
    if (!e) {
        if (static_cast<size_t>(thread) >= m_setUps.size() || index >= m_setUps[static_cast<size_t>(thread)]->quads.size())
            return paintQuad(target, q, firstRow, lastRow, firstColumn, lastColumn);
        SetUps& own = *m_setUps[static_cast<size_t>(thread)];
        if (own.frame[index] != m_frame) {
            own.quads[index].prepare(q, m_width);
            own.frame[index] = m_frame;
        }
        return own.quads[index].paint(target, firstRow, lastRow, firstColumn, lastColumn);
    }
    const int first = std::max(firstRow, e->firstRow), last = std::min(lastRow, e->lastRow);
    if (first > last) return;
    const auto rowOf = [e, this](int y) { return e->pixels.data() + static_cast<ptrdiff_t>(y - e->firstRow) * m_width; };
    // Rows of the copy not filled yet are filtered as paintQuad filters them, then the columns
    // in use and the longest fully opaque run (copied, not blended) are found.
    for (int y = first; y <= last;) {
        if (e->filled[static_cast<size_t>(y - e->firstRow)]) {
            ++y;
            continue;
        }
        int end = y;
        while (end < last && !e->filled[static_cast<size_t>(end + 1 - e->firstRow)]) ++end;
        captureQuad({e->pixels.data(), m_width, e->lastRow + 1, m_width, e->firstRow}, q, y, end);
        // Only the columns the quad may draw need looking at; the rest of the row is empty.
        const int c0 = e->firstColumn, columns = e->lastColumn - e->firstColumn + 1;
        for (; y <= end; ++y) {
            const size_t r = static_cast<size_t>(y - e->firstRow);
            if (columns <= 0) {
                e->from[r] = 0, e->to[r] = -1, e->opaqueFrom[r] = 0, e->opaqueTo[r] = -1;
            } else {
                scanRow(rowOf(y) + c0, columns, e->from[r], e->to[r], e->opaqueFrom[r], e->opaqueTo[r]);
                e->from[r] += c0, e->to[r] += c0, e->opaqueFrom[r] += c0, e->opaqueTo[r] += c0;
            }
            e->filled[r] = 1;
        }
    }
    const int left = std::max(0, firstColumn), right = std::min(m_width - 1, lastColumn);
    // A large frame's copies do not stay in the caches from one frame to the next, and rows
    // of the copy lie a whole target row apart: asking for a row a few rows ahead keeps its
    // reads from waiting on memory one line after another.
    const auto fetch = [&](int y) {
        const size_t r = static_cast<size_t>(y - e->firstRow);
        fetchPixels(rowOf(y), std::max(left, e->from[r]), std::min(right, e->to[r]));
    };
    for (int y = first; y < first + kRowsAhead && y <= last; ++y) fetch(y);
    for (int y = first; y <= last; ++y) {
        const size_t r = static_cast<size_t>(y - e->firstRow);
        if (y + kRowsAhead <= last) fetch(y + kRowsAhead);
        const int from = std::max(left, e->from[r]), to = std::min(right, e->to[r]);
        if (from > to) continue;
        uint32_t* out = target.pixels + static_cast<ptrdiff_t>(y - target.firstRow) * target.stride;
        const uint32_t* in = rowOf(y);
        const int opaqueFrom = std::max(from, e->opaqueFrom[r]), opaqueTo = std::min(to, e->opaqueTo[r]);
        if (opaqueFrom > opaqueTo) {
            overPixels(out, in, from, to);
            continue;
        }
        overPixels(out, in, from, opaqueFrom - 1);
        std::memcpy(out + opaqueFrom, in + opaqueFrom, static_cast<size_t>(opaqueTo - opaqueFrom + 1) * 4);
        overPixels(out, in, opaqueTo + 1, to);
    }
}

bool ReplayCache::copiesOpaqueRow(size_t index, int y, int firstColumn, int lastColumn) const {
    const Entry* e = index < m_plan.size() ? m_plan[index] : nullptr;
    if (!e || y < e->firstRow || y > e->lastRow) return false;
    const auto r = static_cast<size_t>(y - e->firstRow);
    // False until the row has been painted once, as its runs are not known before.
    return e->filled[r] && e->opaqueFrom[r] <= firstColumn && e->opaqueTo[r] >= lastColumn;
}

void ReplayCache::clear() {
    m_entries.clear();
    m_spare.clear();
    m_plan.clear();
    m_bytes = 0;
}

}  // namespace engine

#pragma once
// Keeps the filtered source pixels of pictures drawn unchanged frame after frame
// (a scaled background, a figure standing still): such a quad is filtered once,
// at the scale and place it is drawn, and after that only blended, by the same
// arithmetic, so the frame is the same to the byte. A copy is dropped as soon as
// its quad changes or is not drawn. Rows are filled as they are first painted, so
// frames that repaint only some rows can keep copies too.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/cairo/large_buffer.h"
#include "engine/render/cairo/quad_blitter.h"

namespace engine {

class ReplayCache {
public:
    /// Decides for this frame's quads which are drawn from kept pixels (and which are kept
    /// this frame), on a target of width x height painted by up to `threads` threads at once.
    /// Call before painting the frame.
    void plan(const std::vector<Quad>& quads, int width, int height, int threads = 1);
    /// Draws quad `index` of the planned frame into the target's rows firstRow..lastRow and
    /// columns firstColumn..lastColumn, on painting thread `thread` (0 up to the planned
    /// threads); bands of different rows may be drawn at once on different threads (a kept
    /// copy fills whole rows, so no two threads may share a row).
    void paint(int thread, size_t index, const PixelBuffer& target, int firstRow, int lastRow, int firstColumn = 0,
               int lastColumn = 1 << 30);
    /// Quad `index` of the planned frame copies opaque pixels over columns firstColumn..lastColumn
    /// of row y from a copy filled before: what was there does not matter.
    bool copiesOpaqueRow(size_t index, int y, int firstColumn, int lastColumn) const;
    /// Forgets every kept copy (the images they came from are gone).
    void clear();
    /// Bytes held in kept copies.
    size_t bytes() const { return m_bytes; }

private:
    struct Entry {
        Quad quad;
        Texture texture;  // what quad.texture pointed at, by value (the frame's textures go)
        uint64_t frame = 0;
        int firstRow = 0, lastRow = -1;
        int firstColumn = 0, lastColumn = -1;  // where the quad may draw: the copy is empty elsewhere
        std::vector<uint32_t, LargeBufferAllocator<uint32_t>> pixels;  // rows firstRow..lastRow, the target's width each
        std::vector<int> from, to;     // per row, the columns holding anything
        std::vector<int> opaqueFrom, opaqueTo;  // and its longest fully opaque run
        std::vector<uint8_t> filled;   // per row: holds the quad (rows are filled as they are painted)
        bool hasCopy = false;
    };
    bool worthKeeping(const Quad& q) const;
    void keep(Entry& e, const Quad& q);

    using Entries = std::unordered_map<uint64_t, std::unique_ptr<Entry>>;
    Entries m_entries;
    std::vector<Entries::node_type> m_spare;  // entries of quads gone, without a copy, for reuse
    std::vector<Entry*> m_plan;       // per quad of the frame, or null: drawn directly
    // Each painting thread sets up the quads drawn directly that it paints, once a frame, for
    // itself: a quad crossing the bands of several threads is set up by each of them, which
    // costs less than one thread reading another's set-up from its core (and no thread waits
    // on another's).
    struct SetUps {
        std::vector<PreparedQuad> quads;  // kept from frame to frame, so they are not allocated again
        std::vector<uint64_t> frame;      // per quad, the frame it was last set up for
    };
    std::vector<std::unique_ptr<SetUps>> m_setUps;  // per thread
    const std::vector<Quad>* m_quads = nullptr;
    int m_width = 0, m_height = 0;
    uint64_t m_frame = 0;
    size_t m_bytes = 0;
};

}  // namespace engine

#pragma once
// Keeps the filtered source pixels of pictures drawn unchanged frame after frame
// (a scaled background, a figure standing still): such a quad is filtered once,
// at the scale and place it is drawn, and after that only blended, by the same
// arithmetic, so the frame is the same to the byte. A copy is dropped as soon as
// its quad changes or is not drawn. Rows are filled as they are first painted, so
// frames that repaint only some rows can keep copies too.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/cairo/quad_blitter.h"

namespace engine {

class ReplayCache {
public:
    /// Starts a frame of these quads on a target of width x height. Then plan(), and
    /// setUpAhead() on any threads meanwhile.
    void begin(const std::vector<Quad>& quads, int width, int height);
    /// Decides for the frame's quads which are drawn from kept pixels (and which are kept
    /// this frame). Call before painting the frame.
    void plan();
    /// Draws quad `index` of the planned frame into the target's rows firstRow..lastRow and
    /// columns firstColumn..lastColumn; bands of different rows may be drawn at once on
    /// different threads (a kept copy fills whole rows, so no two threads may share a row).
    void paint(size_t index, const PixelBuffer& target, int firstRow, int lastRow, int firstColumn = 0,
               int lastColumn = 1 << 30);
    /// Sets up quads of the frame that are needed(index) and never kept (so drawn directly
    /// whatever plan() decides), as many as no other thread has taken: each thread painting
    /// the frame calls it before its bands, so the set-ups are shared out instead of every
    /// band waiting on the one that does each. It may run while plan() does; a quad it leaves
    /// is set up by the first band that paints it.
    void setUpAhead(const std::function<bool(size_t index)>& needed);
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
        std::vector<uint32_t> pixels;  // rows firstRow..lastRow, the target's width each
        std::vector<int> from, to;     // per row, the columns holding anything
        std::vector<int> opaqueFrom, opaqueTo;  // and its longest fully opaque run
        std::vector<uint8_t> filled;   // per row: holds the quad (rows are filled as they are painted)
        bool hasCopy = false;
    };
    bool worthKeeping(const Quad& q) const;
    void setUp(size_t index);
    void keep(Entry& e, const Quad& q);

    std::unordered_map<uint64_t, std::unique_ptr<Entry>> m_entries;
    std::vector<Entry*> m_plan;       // per quad of the frame, or null: drawn directly
    // Quads drawn directly are set up once a frame, by the first band that paints them; a
    // band that needs one being set up waits for it, spinning (it takes far less than a wake-up).
    // Stamped with the frame, so a new frame needs no pass over them: 2 * frame - 1 while
    // being set up, 2 * frame once set up, anything less before.
    struct alignas(64) SetUp {
        std::atomic<uint64_t> stamp{0};
    };
    std::vector<PreparedQuad> m_prepared;
    std::unique_ptr<SetUp[]> m_setUp;  // per quad, each on its own cache line: bands of other threads read it
    size_t m_setUpCapacity = 0;
    struct alignas(64) Counter {
        std::atomic<size_t> value{0};
    };
    Counter m_setUpNext;  // the next quad to set up ahead
    const std::vector<Quad>* m_quads = nullptr;
    int m_width = 0, m_height = 0;
    uint64_t m_frame = 0;
    size_t m_bytes = 0;
};

}  // namespace engine

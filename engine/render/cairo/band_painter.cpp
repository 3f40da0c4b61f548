/*
 * Spreads one paint callback over the rows of a frame, using a fixed set of workers plus the
 * calling thread. run stores the job under the mutex and raises m_generation to wake the workers.
 * They and the caller then claim rows from one atomic counter until it passes the height. The job
 * fields are shared, so calls to run must not overlap.
 */
#include "engine/render/cairo/band_painter.h"

#include <algorithm>

namespace engine {
namespace {

// Rows per band: small enough that threads finishing early take more of the busy rows.
constexpr int kBandRows = 16;

}  // namespace

BandPainter::BandPainter(int threads) {
    for (int i = 1; i < std::max(1, threads); ++i) m_workers.emplace_back([this] { work(); });
}

BandPainter::~BandPainter() {
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_start.notify_all();
    for (auto& w : m_workers) w.join();
}

void BandPainter::run(int height, const std::function<void(int, int)>& paint) {
    // A few rows (a frame that changed a little) cost less than waking the other threads.
    if (m_workers.empty() || height <= 4 * kBandRows) {
        if (height > 0) paint(0, height - 1);
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        m_paint = &paint;
        m_height = height;
        m_pending = static_cast<int>(m_workers.size());
        m_nextRow = 0;
        ++m_generation;
    }
    m_start.notify_all();
    paintBands(paint, height);
    std::unique_lock lock(m_mutex);
    // Waits even for workers that found no rows left: each still uses the caller's callback, and a
    // late one would take rows from the next job's counter.
    m_done.wait(lock, [this] { return m_pending == 0; });
    m_paint = nullptr;
}

void BandPainter::paintBands(const std::function<void(int, int)>& paint, int height) {
    for (;;) {
        // With height 100, the last claim starts at 96 and paints rows 96 to 99.
        const int first = m_nextRow.fetch_add(kBandRows);
        if (first >= height) return;
        paint(first, std::min(height, first + kBandRows) - 1);
    }
}

void BandPainter::work() {
    unsigned seen = 0;
    for (;;) {
        const std::function<void(int, int)>* paint;
        int height;
        {
            std::unique_lock lock(m_mutex);
            // Comparing generations catches a job posted before this thread began waiting.
            m_start.wait(lock, [&] { return m_quit || m_generation != seen; });
            if (m_quit) return;
            seen = m_generation;
            paint = m_paint;
            height = m_height;
        }
        paintBands(*paint, height);
        {
            std::lock_guard lock(m_mutex);
            --m_pending;
        }
        m_done.notify_one();
    }
}

}  // namespace engine

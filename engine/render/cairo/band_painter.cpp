#include "engine/render/cairo/band_painter.h"

#include <algorithm>

namespace engine {
namespace {

/// The rows of band `index` of `count`.
std::pair<int, int> bandRows(int index, int count, int height) {
    return {height * index / count, height * (index + 1) / count - 1};
}

}  // namespace

BandPainter::BandPainter(int threads) {
    for (int i = 1; i < std::max(1, threads); ++i) m_workers.emplace_back([this, i] { work(i); });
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
    if (m_workers.empty()) {
        paint(0, height - 1);
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        m_paint = &paint;
        m_height = height;
        m_pending = static_cast<int>(m_workers.size());
        ++m_generation;
    }
    m_start.notify_all();
    const auto [first, last] = bandRows(0, threads(), height);
    paint(first, last);
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [this] { return m_pending == 0; });
    m_paint = nullptr;
}

void BandPainter::work(int index) {
    unsigned seen = 0;
    for (;;) {
        const std::function<void(int, int)>* paint;
        int height;
        {
            std::unique_lock lock(m_mutex);
            m_start.wait(lock, [&] { return m_quit || m_generation != seen; });
            if (m_quit) return;
            seen = m_generation;
            paint = m_paint;
            height = m_height;
        }
        const auto [first, last] = bandRows(index, threads(), height);
        if (first <= last) (*paint)(first, last);
        {
            std::lock_guard lock(m_mutex);
            --m_pending;
        }
        m_done.notify_one();
    }
}

}  // namespace engine

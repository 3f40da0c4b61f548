#pragma once
// Paints a frame in horizontal bands on several threads: each band is a range
// of rows that one thread draws every command into, so no two threads touch
// the same pixel and the picture is the same as drawn on one thread. Bands are
// small and taken from a queue, so busy rows are shared out by their work.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class BandPainter {
public:
    /// threads 1 paints on the calling thread only.
    explicit BandPainter(int threads = 1);
    ~BandPainter();
    BandPainter(const BandPainter&) = delete;
    BandPainter& operator=(const BandPainter&) = delete;

    int threads() const { return static_cast<int>(m_workers.size()) + 1; }
    /// Calls paint(firstRow, lastRow) for bands covering rows 0..height-1, on whichever
    /// thread is free, and returns when all are painted.
    void run(int height, const std::function<void(int firstRow, int lastRow)>& paint);

private:
    void work();
    void paintBands(const std::function<void(int, int)>& paint, int height);
    std::vector<std::thread> m_workers;
    std::mutex m_mutex;
    std::condition_variable m_start, m_done;
    const std::function<void(int, int)>* m_paint = nullptr;
    int m_height = 0;
    unsigned m_generation = 0;
    int m_pending = 0;
    bool m_quit = false;
    std::atomic<int> m_nextRow{0};
};

}  // namespace engine

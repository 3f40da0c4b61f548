#pragma once
// Paints a frame in horizontal bands on several threads: each band is a range
// of rows that one thread draws every command into, so no two threads touch
// the same pixel and the picture is the same as drawn on one thread. Bands are
// small and dealt out in turn, each thread its own, so a thread paints the same
// rows frame after frame (they stay in its core's cache); a thread done early
// takes bands another has not started, so busy rows are shared out by their work.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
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

    int threads() const { return m_threads; }
    /// Wakes the other threads ahead of a run, when the last frame was painted in bands, so
    /// their wake-up overlaps the frame's set-up; they wait a short while for the run.
    void wake();
    /// Calls paint(thread, firstRow, lastRow) for bands covering rows 0..height-1, on whichever
    /// thread is free (thread 0 is the calling one, the others 1 up to threads() - 1), and
    /// returns when all are painted.
    void run(int height, const std::function<void(int thread, int firstRow, int lastRow)>& paint);

private:
    struct alignas(64) Queue {
        std::atomic<int> next{0};    // the next of the thread's own parts to take
        std::atomic<int> asleep{0};  // 1 while the thread sleeps, or is about to, until roused
    };
    void work(int index);
    /// Wakes thread `index` if it sleeps; costs a system call only then.
    void rouse(int index);
    /// Thread `index` sleeps until called() (checked before sleeping, and each time it is roused).
    template <typename Called>
    void sleepUntil(int index, Called called);
    void paintBands(int index);
    /// Paints on `thread` `count` of the owner's parts from its part `first` on; false when past its last.
    bool paintParts(int thread, int owner, int first, int count);
    const int m_threads;
    std::vector<std::thread> m_workers;
    std::unique_ptr<Queue[]> m_queues;
    std::mutex m_mutex;
    std::condition_variable m_done;
    const std::function<void(int, int, int)>* m_paint = nullptr;
    int m_height = 0, m_partRows = 0, m_partCount = 0;  // bands are cut in parts of m_partRows
    std::atomic<unsigned> m_wakeCalls{0};  // wake() calls
    std::atomic<unsigned> m_posts{0};  // runs posted, and wakes called off
    std::atomic<unsigned> m_job{0};    // the post that is a run (set before m_posts moves on)
    std::atomic<int> m_pending{0};
    std::atomic<bool> m_quit{false};
    bool m_banded = false;  // the last run used the other threads
    bool m_woken = false;   // woken for a run that has not come yet
};

}  // namespace engine

#pragma once
// Paints a frame in horizontal bands on several threads: each band is a range
// of rows that one thread draws every command into, so no two threads touch
// the same pixel and the picture is the same as drawn on one thread. Each thread
// owns a stretch of the rows and paints it from the top a band at a time. The
// stretches are cut so that each took about the same time to paint last frame
// (frames change little from one to the next, and a thread's rows stay in its
// core's cache); a thread done early takes a few rows at a time from the bottom
// of the stretch with the most left, so the threads end close together.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

/// Cuts parts 0..costs.size() - 1, in order, into `stretches` runs of neighbouring parts
/// of about equal cost (a part goes where most of its cost falls; with no cost known,
/// equal numbers of parts). firsts gets each run's first part, and costs.size() last.
void splitByCost(const std::vector<float>& costs, int stretches, std::vector<int>& firsts);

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
        std::atomic<uint64_t> left{0};  // the thread's own parts not taken yet: from (low half) to (high half)
        std::atomic<int> asleep{0};  // 1 while the thread sleeps, or is about to, until roused
    };
    void work(int index);
    /// Wakes thread `index` if it sleeps; costs a system call only then.
    void rouse(int index);
    /// Thread `index` sleeps until called() (checked before sleeping, and each time it is roused).
    template <typename Called>
    void sleepUntil(int index, Called called);
    void paintBands(int index);
    static uint64_t span(int from, int to) { return static_cast<uint64_t>(to) << 32 | static_cast<uint32_t>(from); }
    /// Takes up to `most` of the owner's parts not taken yet, from the first or the last:
    /// parts first..first + count - 1. False when none is left.
    bool take(int owner, bool front, int most, int& first, int& count);
    const int m_threads;
    std::vector<std::thread> m_workers;
    std::unique_ptr<Queue[]> m_queues;
    std::mutex m_mutex;
    std::condition_variable m_done;
    const std::function<void(int, int, int)>* m_paint = nullptr;
    int m_height = 0, m_partRows = 0, m_partCount = 0;  // bands are cut in parts of m_partRows
    // Per part of a run of m_height rows, about how long it took to paint (microseconds),
    // written by the thread that painted it.
    std::vector<float> m_cost;
    int m_costHeight = 0;          // the rows m_cost was measured for
    std::vector<int> m_stretches;  // the run's stretches' first parts
    std::atomic<unsigned> m_wakeCalls{0};  // wake() calls
    std::atomic<unsigned> m_posts{0};  // runs posted, and wakes called off
    std::atomic<unsigned> m_job{0};    // the post that is a run (set before m_posts moves on)
    std::atomic<int> m_pending{0};
    std::atomic<bool> m_quit{false};
    bool m_banded = false;  // the last run used the other threads
    bool m_woken = false;   // woken for a run that has not come yet
};

}  // namespace engine

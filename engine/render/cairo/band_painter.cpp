#include "engine/render/cairo/band_painter.h"

#include <algorithm>
#include <chrono>

#include "engine/render/cairo/spin_pause.h"

namespace engine {
namespace {

// Bands per thread: few enough that the work each band repeats for every quad crossing it
// stays small. Another thread's rows are taken a part of a band at a time, so the threads'
// last pieces of work are short.
constexpr int kBandsPerThread = 8;
constexpr int kMinBandRows = 16;
constexpr int kPartsPerBand = 4;
// A few rows (a frame that changed a little) cost less than waking the other threads.
constexpr int kFewRows = 64;
// How long a thread woken ahead of a run waits for it, spinning, before it sleeps: a few
// times a frame's usual set-up, far below a frame.
constexpr auto kWaitForRun = std::chrono::microseconds(200);
// How long a thread that has painted its bands stays awake for the next run before it sleeps:
// frames painted one right after another then find it awake, and the calling thread is spared
// the system call that wakes it. At sixty frames a second it costs about 1% of a core.
constexpr auto kStayAwake = std::chrono::microseconds(50);
// How long the calling thread waits for the others' last bands, spinning, before it sleeps:
// about a wake-up's time. Longer would mostly burn a core while a late thread wakes.
constexpr auto kWaitForBands = std::chrono::microseconds(50);

// Spins until done() or the time is up; true if done.
template <typename Done>
bool spinUntil(std::chrono::microseconds limit, Done done) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        for (int i = 0; i < 16; ++i) spinPause();
        if (std::chrono::steady_clock::now() >= until) return done();
    }
    return true;
}

}  // namespace

void splitByCost(const std::vector<float>& costs, int stretches, std::vector<int>& firsts) {
    const int parts = static_cast<int>(costs.size());
    stretches = std::max(1, stretches);
    double total = 0;
    for (float c : costs) total += c;
    firsts.assign(1, 0);
    int part = 0;
    double before = 0;  // the cost of parts 0..part - 1
    for (int i = 1; i < stretches; ++i) {
        if (total <= 0) {
            firsts.push_back(parts * i / stretches);
            continue;
        }
        const double goal = total * i / stretches;
        while (part < parts && before + costs[static_cast<size_t>(part)] * 0.5 < goal)
            before += costs[static_cast<size_t>(part++)];
        firsts.push_back(part);
    }
    firsts.push_back(parts);
}

BandPainter::BandPainter(int threads)
    : m_threads(std::max(1, threads)), m_queues(std::make_unique<Queue[]>(static_cast<size_t>(m_threads))) {
    for (int i = 1; i < m_threads; ++i) m_workers.emplace_back([this, i] { work(i); });
}

BandPainter::~BandPainter() {
    m_quit.store(true);
    for (int i = 1; i < threads(); ++i) rouse(i);
    for (auto& w : m_workers) w.join();
}

void BandPainter::rouse(int index) {
    std::atomic<int>& asleep = m_queues[static_cast<size_t>(index)].asleep;
    if (asleep.exchange(0) == 1) asleep.notify_one();
}

template <typename Called>
void BandPainter::sleepUntil(int index, Called called) {
    std::atomic<int>& asleep = m_queues[static_cast<size_t>(index)].asleep;
    while (!called()) {
        // Marked asleep before the last look: whoever makes called() true after it rouses this thread.
        asleep.store(1);
        if (called()) {
            asleep.store(0);
            return;
        }
        asleep.wait(1);
    }
}

void BandPainter::wake() {
    if (m_workers.empty() || !m_banded || m_woken) return;
    m_wakeCalls.fetch_add(1);
    // A wake-up waits on the core woken (longer in a virtual machine): this thread wakes one
    // and gets on with the frame, that one wakes the others.
    rouse(1);
    m_woken = true;
}

void BandPainter::run(int height, const std::function<void(int, int, int)>& paint) {
    if (m_workers.empty() || height <= kFewRows) {
        m_banded = false;
        if (m_woken) {
            // Threads woken for nothing go back to sleep at once.
            m_posts.fetch_add(1);
            m_woken = false;
        }
        if (height > 0) paint(0, 0, height - 1);
        return;
    }
    // No other thread reads these until it sees the post (each took part in the last run to its end).
    m_paint = &paint;
    m_height = height;
    m_partRows = std::max(kMinBandRows / kPartsPerBand, height / (kBandsPerThread * kPartsPerBand * threads()));
    m_partCount = (height + m_partRows - 1) / m_partRows;
    // Each thread's own rows are one stretch of the frame, cut by what each part cost last
    // time (all alike when the rows are not those of the last run).
    if (height != m_costHeight) {
        m_cost.assign(static_cast<size_t>(m_partCount), 0.0f);
        m_costHeight = height;
    }
    splitByCost(m_cost, threads(), m_stretches);
    for (int i = 0; i < threads(); ++i)
        m_queues[static_cast<size_t>(i)].left.store(
            span(m_stretches[static_cast<size_t>(i)], m_stretches[static_cast<size_t>(i) + 1]), std::memory_order_relaxed);
    m_pending.store(static_cast<int>(m_workers.size()), std::memory_order_relaxed);
    const unsigned post = m_posts.load(std::memory_order_relaxed) + 1;
    m_job.store(post, std::memory_order_relaxed);
    m_posts.store(post);
    // Threads woken by wake() (or on their way) cost nothing here.
    for (int i = 1; i < threads(); ++i) rouse(i);
    m_banded = true;
    m_woken = false;
    paintBands(0);
    const auto finished = [this] { return m_pending.load(std::memory_order_acquire) == 0; };
    if (!spinUntil(kWaitForBands, finished)) {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, finished);
    }
    m_paint = nullptr;
}

bool BandPainter::take(int owner, bool front, int most, int& first, int& count) {
    std::atomic<uint64_t>& left = m_queues[static_cast<size_t>(owner)].left;
    uint64_t seen = left.load(std::memory_order_relaxed);
    for (;;) {
        const int from = static_cast<int>(seen & 0xFFFFFFFFu), to = static_cast<int>(seen >> 32);
        if (from >= to) return false;
        // Near the end a band is cut smaller, so the threads' last pieces of work stay short.
        count = std::min(most, std::max(1, (to - from) / 2));
        first = front ? from : to - count;
        if (left.compare_exchange_weak(seen, front ? span(from + count, to) : span(from, to - count),
                                       std::memory_order_relaxed))
            return true;
    }
}

void BandPainter::paintBands(int index) {
    const auto paint = [&](int first, int count) {
        const auto start = std::chrono::steady_clock::now();
        (*m_paint)(index, first * m_partRows, std::min(m_height, (first + count) * m_partRows) - 1);
        // Each part's cost is half last time's and half this time's: a frame that stalls once
        // moves the stretches only a little.
        const float each =
            std::chrono::duration<float, std::micro>(std::chrono::steady_clock::now() - start).count() / count;
        for (int p = first; p < first + count; ++p) {
            float& cost = m_cost[static_cast<size_t>(p)];
            cost = cost > 0 ? (cost + each) * 0.5f : each;
        }
    };
    // Its own rows from the top, a band at a time; then, a part at a time from the bottom up,
    // those of the thread with the most left.
    int first = 0, count = 0;
    while (take(index, true, kPartsPerBand, first, count)) paint(first, count);
    for (;;) {
        int most = 0, owner = -1;
        for (int i = 0; i < threads(); ++i) {
            const uint64_t left = m_queues[static_cast<size_t>(i)].left.load(std::memory_order_relaxed);
            const int parts = static_cast<int>(left >> 32) - static_cast<int>(left & 0xFFFFFFFFu);
            if (parts > most) most = parts, owner = i;
        }
        if (owner < 0) return;
        if (take(owner, false, 1, first, count)) paint(first, count);
    }
}

void BandPainter::work(int index) {
    unsigned seenWake = 0, seenPost = 0;
    const auto called = [&] { return m_quit.load() || m_wakeCalls.load() != seenWake || m_posts.load() != seenPost; };
    for (;;) {
        if (!spinUntil(kStayAwake, called)) sleepUntil(index, called);
        if (m_quit.load()) return;
        if (const unsigned wakes = m_wakeCalls.load(); wakes != seenWake) {
            // Woken ahead of a run by wake(), which woke one thread: the first wakes the rest
            // (those awake already cost nothing).
            seenWake = wakes;
            for (int i = 1; i < threads(); ++i)
                if (i != index) rouse(i);
        }
        // Woken ahead of a run: it comes soon, or is called off.
        unsigned post = 0;
        if (!spinUntil(kWaitForRun, [&] { return (post = m_posts.load(std::memory_order_acquire)) != seenPost; })) continue;
        seenPost = post;
        if (post != m_job.load(std::memory_order_relaxed)) continue;
        paintBands(index);
        if (m_pending.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            // The calling thread may be about to sleep: it checks m_pending under the mutex.
            { std::lock_guard lock(m_mutex); }
            m_done.notify_one();
        }
    }
}

}  // namespace engine

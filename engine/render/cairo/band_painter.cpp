#include "engine/render/cairo/band_painter.h"

#include <algorithm>
#include <chrono>

#include "engine/render/cairo/spin_pause.h"

namespace engine {
namespace {

// Bands per thread: enough that threads finishing early take more of the busy rows, few
// enough that the work each band repeats for every quad crossing it stays small.
constexpr int kBandsPerThread = 8;
constexpr int kMinBandRows = 16;
// A thread paints its own bands whole, but takes another's a part at a time: the threads'
// last pieces of work are short, so they end closer together.
constexpr int kPartsPerBand = 4;
// A few rows (a frame that changed a little) cost less than waking the other threads.
constexpr int kFewRows = 64;
// How long a thread woken ahead of a run waits for it, spinning, before it sleeps: a few
// times a frame's usual set-up, far below a frame.
constexpr auto kWaitForRun = std::chrono::microseconds(200);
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
    for (int i = 0; i < threads(); ++i) m_queues[static_cast<size_t>(i)].next.store(0, std::memory_order_relaxed);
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

void BandPainter::paintBands(int index) {
    // Its own bands first (index, index + threads, ...), then parts of those others have not taken.
    const int n = threads();
    for (int k = 0; k < n; ++k) {
        const int owner = (index + k) % n;
        const int take = k == 0 ? kPartsPerBand : 1;
        std::atomic<int>& next = m_queues[static_cast<size_t>(owner)].next;
        while (paintParts(index, owner, next.fetch_add(take, std::memory_order_relaxed), take)) {}
    }
}

bool BandPainter::paintParts(int thread, int owner, int first, int count) {
    // The owner's part j is part j % kPartsPerBand of its band j / kPartsPerBand, which is
    // band owner + (j / kPartsPerBand) * threads of the frame. A thief may have taken some
    // of a band, so the parts taken may end one band and start the next.
    for (int j = first; j < first + count;) {
        const int band = owner + (j / kPartsPerBand) * threads();
        const int part = band * kPartsPerBand + j % kPartsPerBand;
        if (part >= m_partCount) return false;
        const int parts = std::min(first + count, (j / kPartsPerBand + 1) * kPartsPerBand) - j;
        (*m_paint)(thread, part * m_partRows, std::min(m_height, (part + parts) * m_partRows) - 1);
        j += parts;
    }
    return true;
}

void BandPainter::work(int index) {
    unsigned seenWake = 0, seenPost = 0;
    for (;;) {
        sleepUntil(index, [&] { return m_quit.load() || m_wakeCalls.load() != seenWake || m_posts.load() != seenPost; });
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

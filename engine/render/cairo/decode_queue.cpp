/*
 * Runs posted jobs on a small pool of threads while letting any other thread take over a job not
 * yet begun. Each job's state, under its own mutex, decides who runs it: workers and finish both
 * go through claim, and only one can win. The queue's mutex guards just the list, the threads and
 * the quit flag, and is released before a job runs.
 */
#include "engine/render/cairo/decode_queue.h"

#include <algorithm>

namespace engine {

bool DecodeQueue::Job::claim() {
    std::lock_guard lock(m_mutex);
    if (m_state != State::Waiting) return false;
    m_state = State::Running;
    return true;
}

void DecodeQueue::Job::run() {
    m_work();
    {
        std::lock_guard lock(m_mutex);
        m_state = State::Done;
    }
    m_done.notify_all();
}

void DecodeQueue::Job::finish() {
    if (claim()) return run();
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [this] { return m_state == State::Done; });
}

bool DecodeQueue::Job::cancel() {
    std::unique_lock lock(m_mutex);
    if (m_state == State::Waiting) {
        // Done without running: a worker that pops this job later fails to claim it and moves on,
        // and a later finish returns at once.
        m_state = State::Done;
        m_dropped = true;
        return true;
    }
    m_done.wait(lock, [this] { return m_state == State::Done; });
    return m_dropped;
}

namespace {

int workersForThisMachine() {
    const unsigned cores = std::thread::hardware_concurrency();  // 0 when it cannot tell
    // Eight cores give 7, cut to 4; an unknown count gives -1, raised to 1.
    return std::clamp(static_cast<int>(cores) - 1, 1, 4);
}

}  // namespace

DecodeQueue::DecodeQueue() : DecodeQueue(workersForThisMachine()) {}

DecodeQueue::DecodeQueue(int workers) : m_workers(std::max(0, workers)) {}

DecodeQueue::~DecodeQueue() {
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_threads) t.join();
}

std::shared_ptr<DecodeQueue::Job> DecodeQueue::post(std::function<void()> task) {
    auto job = std::make_shared<Job>(std::move(task));
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(job);
        // Started with the first job: a renderer that never decodes ahead has no threads.
        while (static_cast<int>(m_threads.size()) < m_workers) m_threads.emplace_back([this] { work(); });
    }
    m_wake.notify_one();
    return job;
}

void DecodeQueue::work() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_quit || !m_jobs.empty(); });
            // Quitting wins over queued jobs, so the destructor's join waits only for jobs a
            // worker has already taken.
            if (m_quit) return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        if (job->claim()) job->run();
    }
}

}  // namespace engine

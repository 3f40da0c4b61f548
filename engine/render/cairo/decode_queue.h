#pragma once
// Pictures decoded ahead on a few worker threads, not one thread each: on a
// machine of two cores, thirty pictures decoding at once would crowd out the
// thread that draws. A picture wanted before any worker has begun it is decoded
// by the thread that wants it, so waiting never costs more than decoding it.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class DecodeQueue {
public:
    /// A piece of work done once: by a worker, or by whichever thread needs it first.
    class Job {
    public:
        explicit Job(std::function<void()> work) : m_work(std::move(work)) {}
        /// Does the work on this thread unless it is begun or done; if begun, waits until it is done.
        void finish();
        /// Drops the work unless it is begun or done (true); if begun, waits until it is done (false).
        bool cancel();

    private:
        friend class DecodeQueue;
        enum class State { Waiting, Running, Done };
        /// Waiting becomes Running for exactly one caller, who then runs the work.
        bool claim();
        void run();
        std::function<void()> m_work;
        std::mutex m_mutex;
        std::condition_variable m_done;
        State m_state = State::Waiting;
        bool m_dropped = false;
    };

    /// One fewer worker than the processor has cores, one to four.
    DecodeQueue();
    /// `workers` threads; none leaves every job to the threads that finish it.
    explicit DecodeQueue(int workers);
    ~DecodeQueue();
    DecodeQueue(const DecodeQueue&) = delete;
    DecodeQueue& operator=(const DecodeQueue&) = delete;

    /// Queues the work; the workers start with the first job. Jobs left when the queue goes
    /// are not run by it: their owners finish or cancel them.
    std::shared_ptr<Job> post(std::function<void()> task);

private:
    void work();
    int m_workers;
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::shared_ptr<Job>> m_jobs;
    bool m_quit = false;
};

}  // namespace engine

#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace scrub {

// Work done on a few threads of the pool's own. Whoever needs a job's result first takes it: a
// job no thread has begun runs right there, a running one is waited for. Jobs still queued when
// the pool goes are dropped; a job must only fill in results it owns.
class JobPool {
public:
    class Job {
    public:
        explicit Job(std::function<void()> work) : m_work(std::move(work)) {}
        bool done() const { return m_state.load() == kDone; }

    private:
        friend class JobPool;
        static constexpr int kQueued = 0, kRunning = 1, kDone = 2;
        bool claim() {
            int queued = kQueued;
            return m_state.compare_exchange_strong(queued, kRunning);
        }
        void runClaimed();

        std::function<void()> m_work;
        std::atomic<int> m_state{kQueued};
        std::mutex m_mutex;
        std::condition_variable m_finished;
    };
    using Handle = std::shared_ptr<Job>;

    // With no threads nothing runs in the background: each job runs when it is first needed.
    // atThreadEnd runs on each of the pool's threads as it ends (a library's per-thread state).
    explicit JobPool(unsigned threads, std::function<void()> atThreadEnd = {});
    ~JobPool();
    JobPool(const JobPool&) = delete;
    JobPool& operator=(const JobPool&) = delete;

    Handle add(std::function<void()> work);
    // Returns once the job's work has run, here when no thread had begun it.
    static void finish(const Handle& job);
    // Threads for background work on this machine: one core is left to the caller.
    static unsigned suggestedThreads(unsigned most);

private:
    void workLoop();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Handle> m_queue;
    bool m_stop = false;
    std::vector<std::thread> m_threads;
    std::function<void()> m_atThreadEnd;
};

}  // namespace scrub

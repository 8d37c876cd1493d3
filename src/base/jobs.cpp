/*
 * Each job goes from queued to running by one atomic exchange, so a worker and a caller of finish
 * can both reach for it and only one runs it. The pool's mutex guards the queue and the stop flag,
 * while each job's own mutex serves only the wait for its end.
 */
#include "base/jobs.hpp"

#include <algorithm>

namespace scrub {

void JobPool::Job::runClaimed() {
    m_work();
    m_work = nullptr;
    {
        std::lock_guard lock(m_mutex);
        // Stored under the mutex so that a waiter cannot check the state, miss the notify and then
        // sleep for good.
        m_state.store(kDone);
    }
    m_finished.notify_all();
}

JobPool::JobPool(unsigned threads, std::function<void()> atThreadEnd) : m_atThreadEnd(std::move(atThreadEnd)) {
    for (unsigned i = 0; i < threads; ++i) m_threads.emplace_back([this] { workLoop(); });
}

JobPool::~JobPool() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        m_queue.clear();
    }
    m_wake.notify_all();
    for (auto& t : m_threads) t.join();
}

JobPool::Handle JobPool::add(std::function<void()> work) {
    auto job = std::make_shared<Job>(std::move(work));
    if (m_threads.empty()) return job;
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(job);
    }
    m_wake.notify_one();
    return job;
}

void JobPool::finish(const Handle& job) {
    if (!job) return;
    if (job->claim()) return job->runClaimed();
    std::unique_lock lock(job->m_mutex);
    job->m_finished.wait(lock, [&] { return job->m_state.load() == Job::kDone; });
}

unsigned JobPool::suggestedThreads(unsigned most) {
#ifdef __EMSCRIPTEN__
    (void)most;
    return 0;
#else
    unsigned cores = std::thread::hardware_concurrency();
    return std::min(most, cores > 1 ? cores - 1 : 1u);
#endif
}

void JobPool::workLoop() {
    for (;;) {
        Handle job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [&] { return m_stop || !m_queue.empty(); });
            if (m_stop) break;
            job = std::move(m_queue.front());
            m_queue.pop_front();
        }
        // The claim fails when finish took the job while it was still queued; the worker then just
        // lets it go.
        if (job->claim()) job->runClaimed();
    }
    if (m_atThreadEnd) m_atThreadEnd();
}

}  // namespace scrub

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "base/jobs.hpp"

using namespace scrub;

// Whoever needs a result first gets it: a job runs once, on a pool thread or in finish(), and
// finish() returns only after it ran; without threads nothing runs before it is needed.
TEST(JobPoolTest, EveryJobRunsOnceAndIsDoneWhenFinished) {
    for (unsigned threads : {0u, 1u, 4u}) {
        constexpr int kJobs = 200;
        std::vector<std::atomic<int>> runs(kJobs);
        std::vector<JobPool::Handle> jobs;
        {
            JobPool pool(threads);
            for (int i = 0; i < kJobs; ++i)
                jobs.push_back(pool.add([&runs, i] {
                    // Some jobs are still running when finish() asks for them.
                    if (i % 50 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    ++runs[i];
                }));
            if (threads == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                for (auto& r : runs) EXPECT_EQ(r.load(), 0) << "without threads nothing runs unasked";
            }
            for (int i = kJobs - 1; i >= 0; --i) {
                JobPool::finish(jobs[i]);
                EXPECT_TRUE(jobs[i]->done());
                EXPECT_EQ(runs[i].load(), 1) << threads << " threads, job " << i;
            }
            JobPool::finish(jobs[0]);
            EXPECT_EQ(runs[0].load(), 1) << "a second finish runs nothing again";
        }
    }
}

// A pool that goes away drops what no thread began; such a job still runs when it is needed.
TEST(JobPoolTest, QueuedJobsOutliveThePool) {
    std::atomic<bool> started{false}, queuedIsSet{false};
    std::atomic<int> ran{0};
    JobPool::Handle blocker, queued;
    {
        JobPool pool(1);
        // The one thread is kept busy until the going pool has let go of the queued job (its
        // handle is then held here alone), so no thread can begin it, however the threads are run.
        blocker = pool.add([&] {
            started = true;
            while (!queuedIsSet || queued.use_count() > 1) std::this_thread::yield();
        });
        queued = pool.add([&] { ++ran; });
        queuedIsSet = true;
        while (!started) std::this_thread::yield();
    }
    EXPECT_TRUE(blocker->done());
    EXPECT_EQ(ran.load(), 0);
    JobPool::finish(queued);
    EXPECT_EQ(ran.load(), 1);
}

// Decoding ahead on a few workers: every job is done exactly once, whoever gets to it
// first, and a job dropped before it began never runs.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "engine/render/cairo/decode_queue.h"

namespace {

using engine::DecodeQueue;

TEST(DecodeQueueTest, WithoutWorkersAJobIsDoneByWhoFinishesItOrDroppedUnbegun) {
    DecodeQueue queue(0);
    int runs = 0;
    auto done = queue.post([&] { ++runs; });
    auto dropped = queue.post([&] { runs += 100; });
    EXPECT_EQ(runs, 0) << "nothing runs a job but its owner";
    done->finish();
    done->finish();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(done->cancel()) << "a job that is done stays done";
    EXPECT_TRUE(dropped->cancel());
    dropped->finish();
    EXPECT_EQ(runs, 1) << "a dropped job never runs";
}

TEST(DecodeQueueTest, EveryJobRunsOnceWhetherAWorkerOrItsOwnerGetsToItFirst) {
    std::vector<std::atomic<int>> runs(200);
    {
        DecodeQueue queue(2);
        std::vector<std::shared_ptr<DecodeQueue::Job>> jobs;
        for (auto& r : runs) jobs.push_back(queue.post([&r] { r.fetch_add(1); }));
        // Owners take the later half themselves, from the back, while the workers go from the front.
        for (size_t i = jobs.size(); i-- > jobs.size() / 2;) jobs[i]->finish();
        for (size_t i = 0; i < jobs.size() / 2; ++i) jobs[i]->finish();
    }
    for (auto& r : runs) EXPECT_EQ(r.load(), 1);
}

}  // namespace

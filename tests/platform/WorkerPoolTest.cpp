// The drawing threads: every part of a job runs exactly once, on a thread the pool names, the call returns
// only when all have returned, and the pool serves job after job. Run under ThreadSanitizer (make tsan).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/WorkerPool.h"

namespace korvane::test {
namespace {

TEST(WorkerPoolThreads, RunEveryPartOnceAndWaitForAll) {
    for (const int32_t threads : {1, 2, 4, 8}) {
        WorkerPool pool(threads);
        ASSERT_EQ(pool.count(), threads);
        for (const int32_t parts : {0, 1, 3, 8, 37}) {
            for (int32_t round = 0; round < 20; ++round) {
                std::vector<int32_t> runs(static_cast<size_t>(parts), 0);  // plain: each part writes its own
                std::atomic<int32_t> badWorker{0};
                auto job = [&](int32_t part, int32_t worker) {
                    ++runs[static_cast<size_t>(part)];
                    if (worker < 0 || worker >= threads) ++badWorker;
                };
                runParts(pool, parts, job);
                for (int32_t part = 0; part < parts; ++part) ASSERT_EQ(runs[static_cast<size_t>(part)], 1) << threads << " threads, part " << part;
                ASSERT_EQ(badWorker.load(), 0);
            }
        }
    }
}

// No two parts given the same worker index run at once, so a part may use its worker's scratch.
TEST(WorkerPoolThreads, AWorkersPartsRunOneAfterAnother) {
    WorkerPool pool(4);
    std::atomic<int32_t> busy[kMaxWorkers] = {};
    std::atomic<int32_t> overlaps{0};
    auto job = [&](int32_t, int32_t worker) {
        if (busy[worker].fetch_add(1) != 0) ++overlaps;
        std::this_thread::yield();
        busy[worker].fetch_sub(1);
    };
    for (int32_t round = 0; round < 50; ++round) runParts(pool, 16, job);
    EXPECT_EQ(overlaps.load(), 0);
}

TEST(DrawingThreads, AskedOrTheCoresOrOneOnTheHandhelds) {
    EXPECT_EQ(drawingThreads(3, true), 3);
    EXPECT_EQ(drawingThreads(12, false), kMaxWorkers);
    EXPECT_EQ(drawingThreads(0, true), 1);
    const int32_t cores = drawingThreads(0, false);
    EXPECT_GE(cores, 1);
    EXPECT_LE(cores, kMaxWorkers);
}

}  // namespace
}  // namespace korvane::test

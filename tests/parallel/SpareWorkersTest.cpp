// Blocks on the spare workers: every block once, on at most the threads asked for, the workers
// lent and given back, a failure or a stop thrown once every thread has ended.
#include "parallel/SpareWorkers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "io/Errors.h"
#include "parallel/UnitRunner.h"
#include "progress/Progress.h"

namespace vellamy {
namespace {

TEST(SpareWorkers, EveryBlockOnceOnTheCallerAndTheWorkersItBorrows) {
    for (std::int32_t spareCount : {0, 1, 5}) {
        SCOPED_TRACE(spareCount);
        SpareWorkers spare;
        spare.Add(spareCount);
        Progress progress;
        std::mutex mutex;
        std::multiset<std::int64_t> ran;
        std::set<std::int32_t> slots;
        RunBlocks(200, 4, &spare, progress, [&](std::int64_t block, std::int32_t slot) {
            std::lock_guard lock(mutex);
            ran.insert(block);
            slots.insert(slot);
        });
        ASSERT_EQ(ran.size(), 200u);
        for (std::int64_t b = 0; b < 200; ++b) EXPECT_EQ(ran.count(b), 1u);
        EXPECT_LE(*slots.rbegin(), std::min(spareCount, 3));  // the caller and at most 3 more
        EXPECT_EQ(spare.Free(), spareCount);                   // every worker given back
    }
}

// The runner lends the workers it has no unit for, and each that finds no unit left.
TEST(SpareWorkers, TheUnitRunnerLendsItsIdleWorkers) {
    SpareWorkers spare;
    Progress progress;
    RunUnits({1, 2}, 6, progress, [&](std::int64_t, std::int32_t, Progress&) {}, &spare);
    EXPECT_EQ(spare.Free(), 6);  // 4 without a unit from the start, then the 2 that ran
}

TEST(SpareWorkers, AFailureOrAStopIsThrownAfterEveryThreadEnded) {
    SpareWorkers spare;
    spare.Add(3);
    Progress progress;
    EXPECT_THROW(RunBlocks(1000, 4, &spare, progress,
                           [&](std::int64_t block, std::int32_t) {
                               if (block == 10) throw std::runtime_error("block 10");
                           }),
                 std::runtime_error);
    EXPECT_EQ(spare.Free(), 3);

    Progress stopped;
    stopped.RequestStop();
    std::atomic<int> ran{0};
    EXPECT_THROW(RunBlocks(10, 4, &spare, stopped, [&](std::int64_t, std::int32_t) { ++ran; }), TaskStopped);
    EXPECT_EQ(ran.load(), 0);
    EXPECT_EQ(spare.Free(), 3);
}

}  // namespace
}  // namespace vellamy

#include "progress/Progress.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace vellamy {
namespace {

// Workers report into shares of one task: the whole is the sum of what each has done, however
// often each reports and in whatever order.
TEST(ProgressShare, WorkersAddUpToTheWhole) {
    Progress whole;
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
        workers.emplace_back([&whole] {
            ProgressShare share(whole, 0.25);
            for (int step = 1; step <= 1000; ++step) share.Set(step / 1000.0);
            share.Set(1.0);  // reporting the same fraction again adds nothing
        });
    for (auto& worker : workers) worker.join();
    EXPECT_NEAR(whole.Fraction(), 1.0, 1e-12);
}

TEST(ProgressShare, StopReachesEveryShare) {
    Progress whole;
    ProgressShare first(whole, 0.5), second(whole, 0.5);
    EXPECT_NO_THROW(first.CheckStop());
    whole.RequestStop();
    EXPECT_THROW(first.CheckStop(), TaskStopped);
    EXPECT_THROW(second.CheckStop(), TaskStopped);
}

}  // namespace
}  // namespace vellamy

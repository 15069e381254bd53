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

// A share is a Progress of its own, so a routine handed one reports into a part of the whole;
// shares nest, and a stop of a share stays within it.
TEST(ProgressShare, SharesNestAndAStopOfAShareStaysInside) {
    Progress whole;
    ProgressShare half(whole, 0.5);
    ProgressShare quarter(half, 0.5);
    Progress& asProgress = quarter;
    asProgress.Set(1.0);
    EXPECT_DOUBLE_EQ(quarter.Fraction(), 1.0);
    EXPECT_DOUBLE_EQ(half.Fraction(), 0.5);
    EXPECT_DOUBLE_EQ(whole.Fraction(), 0.25);
    asProgress.Set(0.5);  // a fraction may go back
    EXPECT_DOUBLE_EQ(whole.Fraction(), 0.125);

    half.RequestStop();
    EXPECT_TRUE(quarter.StopRequested());
    EXPECT_FALSE(whole.StopRequested());
    EXPECT_EQ(&half.Whole(), &whole);
}

}  // namespace
}  // namespace vellamy

#include "progress/Progress.h"
#include "progress/ProgressText.h"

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

// The time left is the rate so far carried to the end; none before the rate can be judged.
TEST(ProgressText, PercentageAndTimeLeftAtTheRateSoFar) {
    const struct {
        double fraction, elapsed;
        const char* text;
    } cases[] = {
        {0.0, 0.0, "0%"},
        {0.005, 30.0, "0%"},             // too little done to judge the rate
        {0.5, 0.5, "50%"},               // too little time
        {0.5, 10.0, "50%, 10 s left"},
        {0.25, 20.0, "25%, 1 min 0 s left"},
        {0.1, 100.0, "10%, 15 min 0 s left"},
        {0.01, 100.0, "1%, 2 h 45 min left"},
        {0.999, 10.0, "99%, 1 s left"},  // rounded up, never "0 s left"
        {1.0, 10.0, "100%"},
        {1.5, 10.0, "100%"},
        {-0.1, 10.0, "0%"},
    };
    for (const auto& c : cases) EXPECT_EQ(ProgressText(c.fraction, c.elapsed), c.text) << c.fraction << " " << c.elapsed;
}

}  // namespace
}  // namespace vellamy

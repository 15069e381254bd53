#include "random/Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace vellamy {
namespace {

TEST(RandomGenerator, SameSeedSameStream) {
    RandomGenerator a(42), b(42), c(43);
    for (int k = 0; k < 100; ++k) {
        auto x = a.Next();
        EXPECT_EQ(x, b.Next());
        EXPECT_NE(x, c.Next());
    }
    a.Seed(7);
    b.Seed(7);
    EXPECT_EQ(a.UniformInt(1000), b.UniformInt(1000));
    EXPECT_EQ(a.SeedValue(), 7u);
}

TEST(RandomGenerator, UniformIntStaysInRangeAndIsUniformOnSmallN) {
    RandomGenerator rng(1);
    EXPECT_EQ(rng.UniformInt(1), 0u);
    for (std::uint64_t n : {2u, 3u, 7u}) {
        std::vector<int> counts(n, 0);
        const int draws = 70000;
        for (int k = 0; k < draws; ++k) {
            auto x = rng.UniformInt(n);
            ASSERT_LT(x, n);
            ++counts[x];
        }
        // Chi-square with n - 1 degrees of freedom; 25 lies far beyond the 0.999 quantile for n <= 7.
        double expected = static_cast<double>(draws) / n, chi2 = 0;
        for (int c : counts) chi2 += (c - expected) * (c - expected) / expected;
        EXPECT_LT(chi2, 25.0) << "n = " << n;
    }
    // A bound just above 2^63 exercises the rejection path.
    const std::uint64_t huge = (1ULL << 63) + 12345;
    for (int k = 0; k < 1000; ++k) ASSERT_LT(rng.UniformInt(huge), huge);
}

TEST(RandomGenerator, UniformRealInUnitInterval) {
    RandomGenerator rng(3);
    double sum = 0;
    const int draws = 100000;
    for (int k = 0; k < draws; ++k) {
        double u = rng.UniformReal();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        sum += u;
    }
    EXPECT_NEAR(sum / draws, 0.5, 0.005);  // 5 standard errors
}

TEST(ClockSeed, IsAMillisecondOfTheDay) { EXPECT_LT(ClockSeed(), 86'400'000u); }

}  // namespace
}  // namespace vellamy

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

// The first outputs of xoshiro256** whose state is the first four splitmix64 outputs from the
// seed, computed by an independent Python implementation of both published algorithms
// (splitmix64: x += 0x9e3779b97f4a7c15, z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9,
// z = (z ^ (z >> 27)) * 0x94d049bb133111eb, z ^ (z >> 31); xoshiro256**: rotl(s1 * 5, 7) * 9,
// then the xor-shift update with t = s1 << 17 and rotl(s3, 45)), in 64-bit wrapping arithmetic.
TEST(RandomGenerator, KnownAnswersFromSplitMix64ExpandedSeeds) {
    struct Case {
        std::uint64_t seed;
        std::uint64_t first[5];
    };
    const Case cases[] = {
        {0, {0x99ec5f36cb75f2b4, 0xbf6e1f784956452a, 0x1a5f849d4933e6e0, 0x6aa594f1262d2d2c, 0xbba5ad4a1f842e59}},
        {1, {0xb3f2af6d0fc710c5, 0x853b559647364cea, 0x92f89756082a4514, 0x642e1c7bc266a3a7, 0xb27a48e29a233673}},
        {12345678,
         {0x5e6c32d1b95e5d2f, 0xaeb5a9ed452e6474, 0x29429c7ee4f1bedf, 0xd6228017042077cb, 0x7d468b1c3a7d421e}},
        {0xffffffffffffffff,
         {0x8f5520d52a7ead08, 0xc476a018caa1802d, 0x81de31c0d260469e, 0xbf658d7e065f3c2f, 0x913593fda1bca32a}},
    };
    for (const auto& c : cases) {
        RandomGenerator rng(c.seed);
        for (std::uint64_t expected : c.first) EXPECT_EQ(rng.Next(), expected) << "seed " << c.seed;
    }
}

// Unit seeds, computed by a separate Python script from the definition in Random.h, in 64-bit
// wrapping arithmetic:
//     mix(z): z = (z ^ z >> 30) * 0xbf58476d1ce4e5b9; z = (z ^ z >> 27) * 0x94d049bb133111eb; z ^ z >> 31
//     unit_seed(s, u) = mix(mix(s) + u * 0x9e3779b97f4a7c15)
// mix(0) is 0, so unit_seed(0, 1) is splitmix64's published first output from state 0.
TEST(UnitSeed, KnownValues) {
    struct Case {
        std::uint64_t taskSeed, unit, seed;
    };
    const Case cases[] = {
        {0, 1, 16294208416658607535ULL},
        {0, 2, 7960286522194355700ULL},
        {1, 1, 13830413928045401970ULL},
        {2024, 1, 3658484137493642868ULL},
        {2024, 7, 11884578793860348406ULL},
        {77, 3, 16145018102532860502ULL},
        {18446744073709551615ULL, 1, 11923130667873509210ULL},
    };
    for (const auto& c : cases) EXPECT_EQ(UnitSeed(c.taskSeed, c.unit), c.seed) << c.taskSeed << " " << c.unit;
    // Run 5 of network 3 of an infection batch.
    EXPECT_EQ(UnitSeed(UnitSeed(2024, 3), 5), 7432184182156345811ULL);
}

TEST(ClockSeed, IsAMillisecondOfTheDay) { EXPECT_LT(ClockSeed(), 86'400'000u); }

}  // namespace
}  // namespace vellamy

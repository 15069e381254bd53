#include "random/SeedSource.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vellamy {
namespace {

std::vector<std::uint64_t> FirstSeeds(std::uint64_t start, int count) {
    SeedSource seeds(start);
    std::vector<std::uint64_t> first;
    for (int k = 0; k < count; ++k) first.push_back(seeds.Next());
    return first;
}

// The start seed, then the splitmix64 outputs from the state `start`. From 0 these are the
// published first outputs of splitmix64; from 20240601 (a clock seed) they were computed by an
// independent Python implementation of splitmix64.
TEST(SeedSource, GivesTheStartSeedThenSplitMix64Steps) {
    EXPECT_EQ(FirstSeeds(0, 4),
              (std::vector<std::uint64_t>{0, 0xe220a8397b1dcdaf, 0x6e789e6aa1b965f4, 0x06c45d188009454f}));
    EXPECT_EQ(FirstSeeds(20240601, 5),
              (std::vector<std::uint64_t>{20240601, 470456245648421624, 11696867311691464299ULL, 153245711798325687,
                                          15294479366353535996ULL}));
}

}  // namespace
}  // namespace vellamy

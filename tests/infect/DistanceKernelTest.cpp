#include "infect/DistanceKernel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "parallel/SpareWorkers.h"
#include "progress/Progress.h"
#include "random/Random.h"

namespace vellamy {
namespace {

constexpr int L = InfectionNet::SiteCount;
using States = std::vector<std::uint8_t>;  // sites 1..L

// Samples around a common sequence, each site changed with its own sample's probability, so
// the distances spread from 0 to L; among them an exact copy, the complement (every site
// differs in both bit planes) and copies that differ at the first and the last site only, or
// in one plane only.
std::vector<States> Samples(RandomGenerator& rng) {
    States common(L + 1, 0);
    for (int l = 1; l <= L; ++l) common[l] = static_cast<std::uint8_t>(rng.UniformInt(4));
    std::vector<States> samples = {common, common, common, common, common};
    for (int l = 1; l <= L; ++l) samples[1][l] ^= 3;
    samples[2][1] ^= 1;
    samples[2][L] ^= 2;
    for (int l = 1; l <= L; l += 7) samples[3][l] ^= 2;
    for (int l = 2; l <= L; l += 5) samples[4][l] ^= 1;
    for (int k = 0; k < 32; ++k) {
        const double changed = rng.UniformReal();
        States states = common;
        for (int l = 1; l <= L; ++l)
            if (rng.UniformReal() < changed) states[l] = static_cast<std::uint8_t>(rng.UniformInt(4));
        samples.push_back(states);
    }
    return samples;
}

// Blocks of every size from one row to more than the samples, at every start, so each form's
// remainders of the four-row steps and its pairs within a block occur; each form against the
// count of differing states site by site.
TEST(DistanceKernel, EveryFormGivesTheSiteBySiteHistogram) {
    RandomGenerator rng(31);
    const std::vector<States> states = Samples(rng);
    std::vector<InfectionNet::PackedSeq> packed;
    for (const States& s : states) packed.push_back(InfectionNet::Pack(s));
    const std::size_t count = packed.size();
    using Block = void (*)(const InfectionNet::PackedSeq*, std::size_t, std::size_t, std::size_t, std::int64_t*);
    std::vector<std::pair<std::string, Block>> forms = {{"portable", AddDistanceBlockPortable},
                                                        {"dispatched", AddDistanceBlock}};
#if defined(__x86_64__) || defined(__i386__)
    if (__builtin_cpu_supports("avx2")) forms.emplace_back("AVX2", AddDistanceBlockAvx2);
#endif
    for (std::size_t rows : {1, 3, 4, 5, 8, 32, 50}) {
        for (std::size_t first = 0; first < count; first += 3) {
            const std::size_t last = first + rows;
            std::vector<std::int64_t> expected(L + 1, 0);
            for (std::size_t a = first; a < std::min(last, count); ++a)
                for (std::size_t b = a + 1; b < count; ++b) {
                    int d = 0;
                    for (int l = 1; l <= L; ++l) d += states[a][l] != states[b][l];
                    ++expected[d];
                }
            for (const auto& [name, block] : forms) {
                SCOPED_TRACE(name + " rows " + std::to_string(first) + ".." + std::to_string(last));
                std::vector<std::int64_t> histogram(L + 1, 0);
                block(packed.data(), first, last, count, histogram.data());
                EXPECT_EQ(histogram, expected);
            }
        }
    }
}

// A run's pairs on several threads give the one thread's histogram, mean and variance exactly,
// on enough samples that the pairs go to the helpers.
TEST(DistanceKernel, ARunsPairsOnSpareWorkersGiveTheOneThreadFigures) {
    RandomGenerator rng(7);
    constexpr std::int32_t count = 2200;
    std::vector<InfectionNet::PackedSeq> packed;
    InfectionNet net;
    net.NodeCount = count;
    net.InfectionOrder = {0};
    const std::vector<States> base = Samples(rng);
    for (std::int32_t v = 1; v <= count; ++v) {
        States states = base[static_cast<std::size_t>(v) % base.size()];
        for (int l = 1; l <= L; ++l)
            if (rng.UniformInt(8) == 0) states[l] = static_cast<std::uint8_t>(rng.UniformInt(4));
        packed.push_back(InfectionNet::Pack(states));
        net.InfectionOrder.push_back(v);
    }
    net.SetSamples(packed);
    net.InfectedCount = count;
    Progress progress;
    net.ComputeDistances(progress);
    const auto counts = net.DistanceCounts;
    const long double mean = net.MeanDistance, variance = net.DistanceVariance;
    SpareWorkers spare;
    spare.Add(3);
    net.ComputeDistances(progress, &spare, 4);
    EXPECT_EQ(net.DistanceCounts, counts);
    EXPECT_EQ(net.MeanDistance, mean);
    EXPECT_EQ(net.DistanceVariance, variance);
    EXPECT_EQ(spare.Free(), 3);
}

}  // namespace
}  // namespace vellamy

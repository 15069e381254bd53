#include "infect/DistanceKernel.h"

#include <gtest/gtest.h>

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

// Every row of the pairs, from rows of 36 pairs down to none, so every remainder of the
// four-pair steps occurs; each form against the count of differing states site by site.
TEST(DistanceKernel, EveryFormGivesTheSiteBySiteHistogram) {
    RandomGenerator rng(31);
    const std::vector<States> states = Samples(rng);
    std::vector<InfectionNet::PackedSeq> packed;
    for (const States& s : states) packed.push_back(InfectionNet::Pack(s));
    const std::size_t count = packed.size();
    using Row = void (*)(const InfectionNet::PackedSeq*, std::size_t, std::size_t, std::int64_t*);
    std::vector<std::pair<std::string, Row>> forms = {{"portable", AddDistanceRowPortable},
                                                      {"dispatched", AddDistanceRow}};
#if defined(__x86_64__) || defined(__i386__)
    if (__builtin_cpu_supports("avx2")) forms.emplace_back("AVX2", AddDistanceRowAvx2);
#endif
    for (std::size_t a = 0; a < count; ++a) {
        std::vector<std::int64_t> expected(L + 1, 0);
        for (std::size_t b = a + 1; b < count; ++b) {
            int d = 0;
            for (int l = 1; l <= L; ++l) d += states[a][l] != states[b][l];
            ++expected[d];
        }
        for (const auto& [name, row] : forms) {
            SCOPED_TRACE(name + " row " + std::to_string(a));
            std::vector<std::int64_t> histogram(L + 1, 0);
            row(packed.data(), a, count, histogram.data());
            EXPECT_EQ(histogram, expected);
        }
    }
}

}  // namespace
}  // namespace vellamy

/*
 * Counts the pairwise distances of packed samples into a histogram, by a portable loop or the AVX2
 * form. AddDistanceBlock checks for AVX2 once and otherwise falls back to the portable loop. On
 * x86, the portable loop is built in a popcnt clone and a default one, chosen for the processor at
 * load.
 */
#include "infect/DistanceKernel.h"

#include <algorithm>
#include <bit>

namespace vellamy {
namespace {

constexpr int kPlane = InfectionNet::PlaneWords;

}  // namespace

// Built for the processor's popcount instruction where it has one.
#if defined(__x86_64__) || defined(__i386__)
__attribute__((target_clones("popcnt", "default")))
#endif
void AddDistanceBlockPortable(const InfectionNet::PackedSeq* samples, std::size_t first, std::size_t last,
                              std::size_t count, std::int64_t* histogram) {
    // A block reaching past the samples is cut at count; when first >= last nothing is added.
    last = std::min(last, count);
    for (std::size_t a = first; a < last; ++a) {
        std::uint64_t u[InfectionNet::PackedWords];
        // Row a is copied out once and reused against every later sample.
        for (int w = 0; w < InfectionNet::PackedWords; ++w) u[w] = samples[a][w];
        for (std::size_t b = a + 1; b < count; ++b) {
            const InfectionNet::PackedSeq& v = samples[b];
            int d = 0;
            // A site differs when either plane's bit differs, hence the OR of the two XORs before
            // one popcount per word pair.
            for (int w = 0; w < kPlane; ++w) d += std::popcount((u[w] ^ v[w]) | (u[kPlane + w] ^ v[kPlane + w]));
            ++histogram[d];
        }
    }
}

void AddDistanceBlock(const InfectionNet::PackedSeq* samples, std::size_t first, std::size_t last, std::size_t count,
                      std::int64_t* histogram) {
#if defined(__x86_64__) || defined(__i386__)
    // A function-local static: the processor is queried once, on the first call.
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) {
        AddDistanceBlockAvx2(samples, first, last, count, histogram);
        return;
    }
#endif
    AddDistanceBlockPortable(samples, first, last, count, histogram);
}

}  // namespace vellamy

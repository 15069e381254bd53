#include "infect/DistanceKernel.h"

#include <bit>

namespace vellamy {
namespace {

constexpr int kPlane = InfectionNet::PlaneWords;

}  // namespace

// Built for the processor's popcount instruction where it has one.
#if defined(__x86_64__) || defined(__i386__)
__attribute__((target_clones("popcnt", "default")))
#endif
void AddDistanceRowPortable(const InfectionNet::PackedSeq* samples, std::size_t a, std::size_t count,
                            std::int64_t* histogram) {
    std::uint64_t u[InfectionNet::PackedWords];
    for (int w = 0; w < InfectionNet::PackedWords; ++w) u[w] = samples[a][w];
    for (std::size_t b = a + 1; b < count; ++b) {
        const InfectionNet::PackedSeq& v = samples[b];
        int d = 0;
        for (int w = 0; w < kPlane; ++w) d += std::popcount((u[w] ^ v[w]) | (u[kPlane + w] ^ v[kPlane + w]));
        ++histogram[d];
    }
}

void AddDistanceRow(const InfectionNet::PackedSeq* samples, std::size_t a, std::size_t count,
                    std::int64_t* histogram) {
#if defined(__x86_64__) || defined(__i386__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) {
        AddDistanceRowAvx2(samples, a, count, histogram);
        return;
    }
#endif
    AddDistanceRowPortable(samples, a, count, histogram);
}

}  // namespace vellamy

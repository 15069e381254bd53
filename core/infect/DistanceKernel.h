#pragma once
// The pairwise distances of the packed samples, one row of pairs at a time. A site differs
// when either bit plane differs, so a pair costs one OR and one popcount per 64 sites.
#include <cstddef>
#include <cstdint>

#include "infect/InfectionNet.h"

namespace vellamy {

// Adds the distance of sample a to each later sample a+1..count-1 to histogram[distance]
// (SiteCount + 1 entries), by the fastest form the processor runs.
void AddDistanceRow(const InfectionNet::PackedSeq* samples, std::size_t a, std::size_t count,
                    std::int64_t* histogram);

// The portable form, on every processor; the others must give its histogram.
void AddDistanceRowPortable(const InfectionNet::PackedSeq* samples, std::size_t a, std::size_t count,
                            std::int64_t* histogram);

#if defined(__x86_64__) || defined(__i386__)
// Four pairs at once in 256-bit registers; only where the processor has AVX2.
void AddDistanceRowAvx2(const InfectionNet::PackedSeq* samples, std::size_t a, std::size_t count,
                        std::int64_t* histogram);
#endif

}  // namespace vellamy

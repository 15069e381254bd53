#pragma once
// The pairwise distances of the packed samples, a block of rows at a time. A site differs
// when either bit plane differs, so a pair costs one OR and one popcount per 64 sites.
//
// A block pairs rows first..last-1 with every later sample: its rows stay in the first-level
// cache while the later samples stream past them once, so a pair reads its samples from the
// cache, not from memory. Blocks are independent and their histograms add exactly, so a run's
// blocks may go to any number of threads in any order.
#include <cstddef>
#include <cstdint>

#include "infect/InfectionNet.h"

namespace vellamy {

// Rows a block holds: 32 rows of 128 bytes keep to 4 KB of the first-level cache.
inline constexpr std::size_t kDistanceBlockRows = 32;

// Adds the distance of every pair (a, b), first <= a < last, a < b < count, to
// histogram[distance] (SiteCount + 1 entries), by the fastest form the processor runs.
void AddDistanceBlock(const InfectionNet::PackedSeq* samples, std::size_t first, std::size_t last, std::size_t count,
                      std::int64_t* histogram);

// The portable form, on every processor; the others must give its histogram.
void AddDistanceBlockPortable(const InfectionNet::PackedSeq* samples, std::size_t first, std::size_t last,
                              std::size_t count, std::int64_t* histogram);

#if defined(__x86_64__) || defined(__i386__)
// Four pairs at once in 256-bit registers; only where the processor has AVX2.
void AddDistanceBlockAvx2(const InfectionNet::PackedSeq* samples, std::size_t first, std::size_t last,
                          std::size_t count, std::int64_t* histogram);
#endif

}  // namespace vellamy

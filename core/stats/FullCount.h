#pragma once
// The full statistic count of a network: ties, stars, paths and polys up to the stop sizes.
// Time in the paths enumerated, memory O(n + ties + size).
#include <cstdint>
#include <utility>
#include <vector>

#include "net/TStaticSocioNet.h"
#include "stats/StructuralTerms.h"

namespace vellamy {

class Progress;

// Counts by size, n + 1 entries each from the full count (sizes above the stop sizes 0); the
// counts kept current through a chain hold only the sizes up to the stop sizes, and no degrees.
struct NetworkCounts {
    std::int64_t EdgeCount = 0;
    std::vector<std::int64_t> StarCounts;
    std::vector<std::int64_t> PathCounts;
    std::vector<std::int64_t> PolyCounts;
    std::vector<std::int64_t> DegreeCounts;  // DegreeCounts[d] = nodes of degree d, d = 0..n

    const std::vector<std::int64_t>& Of(StructuralFamily family) const {
        return family == StructuralFamily::Star ? StarCounts : family == StructuralFamily::Path ? PathCounts : PolyCounts;
    }
};

// A progress, when given, is polled for a stop throughout the path enumeration.
NetworkCounts CountStatistics(const TStaticSocioNet& net, const StopSizes& stops, const Progress* progress = nullptr);

// DegreeCounts alone.
std::vector<std::int64_t> CountDegrees(const TStaticSocioNet& net);

// StarCounts (`entries` entries) from the degree counts, the largest degree with a node given:
// C(d, k) summed over the nodes for k = 2..min(starStop, n, entries - 1), up to the first size
// without any star, in wrapping 64-bit sums.
std::vector<std::int64_t> StarCountsFromDegrees(const std::vector<std::int64_t>& degreeCounts, std::int32_t maxDegree,
                                                std::int32_t starStop, std::int32_t nodeCount, std::size_t entries);

// The 3-paths and the triangles, in time O(ties + the merges of the ties' neighbour lists):
// a 3-path is a middle tie {i, j} with one more tie at each end, so there are
// sum over ties of (d_i - 1)(d_j - 1) of them less the three such walks each triangle closes.
std::pair<std::int64_t, std::int64_t> CountThreePathsAndTriangles(const TStaticSocioNet& net);

}  // namespace vellamy

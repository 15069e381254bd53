/*
 * Builds a network's full counts from scratch. CountStatistics takes the degree histogram first
 * and derives the star counts from it alone. Paths and cycles come either from the per-tie closed
 * form, when the larger of the path and poly stop sizes is 3, or from a PathSearch from every
 * node, whose end-counted totals are then divided down. Sizes 0 to 2 of paths and polys are left
 * 0.
 */
#include "stats/FullCount.h"

#include <algorithm>
#include <tuple>

#include "stats/MyMath.h"
#include "stats/NeighbourSets.h"
#include "stats/PathSearch.h"

namespace vellamy {

std::vector<std::int64_t> CountDegrees(const TStaticSocioNet& net) {
    // There are n + 1 entries, since every degree lies in 0..n.
    std::vector<std::int64_t> counts(static_cast<std::size_t>(net.NodeCount) + 1, 0);
    for (std::int32_t v = 1; v <= net.NodeCount; ++v) ++counts[net.Degree(v)];
    return counts;
}

std::vector<std::int64_t> StarCountsFromDegrees(const std::vector<std::int64_t>& degrees, std::int32_t maxDegree,
                                                std::int32_t starStop, std::int32_t n, std::size_t entries) {
    std::vector<std::int64_t> stars(entries, 0);
    const std::int32_t starLast = std::min({starStop, n, static_cast<std::int32_t>(entries) - 1});
    // A size with no star ends the loop. S_{k-1} = 0 means no node has degree k - 1 or more, so
    // every later S_k is 0 too. For one node of degree 3 and three of degree 1, S_2 = C(3,2) = 3
    // and S_3 = 1.
    for (std::int32_t k = 2; k <= starLast && (k == 2 || stars[k - 1] != 0); ++k) {
        std::uint64_t sum = 0;  // wraps rather than overflows, like the coefficients
        for (std::int32_t d = k; d <= maxDegree; ++d)
            if (degrees[d] != 0)
                sum += static_cast<std::uint64_t>(Binomial(d, k)) * static_cast<std::uint64_t>(degrees[d]);
        stars[k] = static_cast<std::int64_t>(sum);
    }
    return stars;
}

std::pair<std::int64_t, std::int64_t> CountThreePathsAndTriangles(const TStaticSocioNet& net) {
    const Adjacency& ties = net.Adjacency;
    std::int64_t walks = 0, triangles = 0;
    ties.ForEachTie([&](NodeId i, NodeId j) {
        walks += static_cast<std::int64_t>(ties.Degree(i) - 1) * (ties.Degree(j) - 1);
        // Each triangle once, at its lowest tie: common neighbours above j.
        const auto ni = ties.Neighbours(i), nj = ties.Neighbours(j);
        const auto above = [j](std::span<const NodeId> list) {
            return list.subspan(static_cast<std::size_t>(std::upper_bound(list.begin(), list.end(), j) - list.begin()));
        };
        triangles += CountCommon(above(ni), above(nj)).All;
    });
    // In a lone triangle each tie gives (2 - 1)(2 - 1) = 1, so walks = 3 and triangles = 1,
    // leaving 0 3-paths.
    return {walks - 3 * triangles, triangles};
}

NetworkCounts CountStatistics(const TStaticSocioNet& net, const StopSizes& stops, const Progress* progress) {
    const std::int32_t n = net.NodeCount;
    const auto n1 = static_cast<std::size_t>(n) + 1;
    NetworkCounts counts;
    counts.PathCounts.assign(n1, 0);
    counts.PolyCounts.assign(n1, 0);
    counts.EdgeCount = net.Adjacency.TieCount();
    counts.DegreeCounts = CountDegrees(net);
    const auto& degrees = counts.DegreeCounts;

    // Stars from the degree distribution, up to the first size without any.
    std::int32_t maxDegree = 0;
    for (std::int32_t d = 0; d < n; ++d)
        if (degrees[d] != 0) maxDegree = d;
    counts.StarCounts = StarCountsFromDegrees(degrees, maxDegree, stops.Star, n, n1);

    // Paths and cycles: every path found once from each end, every cycle once from each of
    // its k nodes in each direction.
    const std::int32_t counted = std::min(std::max(stops.Path, stops.Poly), n);
    // At size 3 the merge-based closed form replaces the enumeration; with no ties every path and
    // poly count stays 0.
    if (counted == 3 && counts.EdgeCount > 0) {
        std::tie(counts.PathCounts[3], counts.PolyCounts[3]) = CountThreePathsAndTriangles(net);
    } else if (counted > 3 && counts.EdgeCount > 0) {
        PathSearch search;
        search.CountFromEveryNode(net.Adjacency, counted, counts.PathCounts.data(), counts.PolyCounts.data(), progress);
        for (std::int32_t k = 3; k <= counted; ++k) {
            counts.PathCounts[k] /= 2;
            counts.PolyCounts[k] /= 2 * k;
        }
    }
    // Paths and polys start at size 3, so any entries below it are cleared.
    for (std::int32_t k = 0; k <= std::min(2, n); ++k) counts.PathCounts[k] = counts.PolyCounts[k] = 0;
    return counts;
}

}  // namespace vellamy

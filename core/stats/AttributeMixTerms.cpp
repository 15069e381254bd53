/*
 * Counts the four mix statistics of row r in one pass over the ties, grouping each tie by its
 * number of 1 ends.
 */
#include "stats/AttributeMixTerms.h"

namespace vellamy {

std::array<std::int64_t, 4> CountAttributeMix(const TStaticSocioNet& net, std::int32_t r) {
    const auto& x = net.Attributes[static_cast<std::size_t>(r)];
    // By the values' pair: ties of 0-0, 0-1 and 1-1.
    std::array<std::int64_t, 3> byOnes{};
    net.Adjacency.ForEachTie([&](NodeId i, NodeId j) { ++byOnes[x[static_cast<std::size_t>(i)] + x[static_cast<std::size_t>(j)]]; });
    // E.g. 3 ties 0-0, 2 mixed and 1 of 1-1 give {4, 4, 1, 2}.
    return {byOnes[0] + byOnes[2], byOnes[1] + 2 * byOnes[2], byOnes[2], byOnes[1]};
}

}  // namespace vellamy

#pragma once
// The distributions a goodness-of-fit check compares between an observed network and networks
// simulated from its estimate, as statnet's gof() does: degree, edgewise shared partners and
// geodesic distance.
#include <cstdint>
#include <vector>

#include "net/Adjacency.h"

namespace vellamy {

// count[d]: nodes of degree d, d = 0..the largest degree.
std::vector<std::int64_t> DegreeDistribution(const Adjacency& ties);

// count[k]: ties whose two nodes have k neighbours in common, k = 0..the most.
std::vector<std::int64_t> SharedPartnerDistribution(const Adjacency& ties);

// Shortest-path lengths by breadth-first search from `sources` (every node when empty):
// Counts[d] for d = 1..the longest, and Unreachable. From every node, each unordered pair of
// nodes counts once; from a list of sources, each (source, other node) pair counts once.
struct GeodesicDistribution {
    std::vector<std::int64_t> Counts;  // [0] unused (always 0)
    std::int64_t Unreachable = 0;
};
GeodesicDistribution GeodesicDistances(const Adjacency& ties, const std::vector<NodeId>& sources = {});

}  // namespace vellamy

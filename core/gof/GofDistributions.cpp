/*
 * Counts three statistics of an undirected network held in an Adjacency: how many nodes have each
 * degree, how many ties have each number of shared partners, and how many node pairs lie at each
 * shortest-path distance. Each result is indexed by the counted value and grows as larger values
 * appear, so index 0 is always present.
 */
#include "gof/GofDistributions.h"

#include <algorithm>

namespace vellamy {

std::vector<std::int64_t> DegreeDistribution(const Adjacency& ties) {
    std::vector<std::int64_t> counts(1, 0);
    for (NodeId v = 1; v <= ties.NodeCount(); ++v) {
        const auto d = static_cast<std::size_t>(ties.Degree(v));
        if (counts.size() <= d) counts.resize(d + 1, 0);
        ++counts[d];
    }
    return counts;
}

std::vector<std::int64_t> SharedPartnerDistribution(const Adjacency& ties) {
    std::vector<std::int64_t> counts(1, 0);
    // Marks of i's neighbours, so that each tie's count walks the shorter list once.
    std::vector<NodeId> mark(static_cast<std::size_t>(ties.NodeCount()) + 1, 0);
    for (NodeId i = 1; i <= ties.NodeCount(); ++i) {
        // Stamping with i itself means the marks need no clearing between nodes: a stale mark
        // holds a smaller number.
        for (NodeId k : ties.Neighbours(i)) mark[static_cast<std::size_t>(k)] = i;
        for (NodeId j : ties.Neighbours(i)) {
            // Each tie is counted once, from its lower-numbered end.
            if (j < i) continue;
            std::size_t shared = 0;
            for (NodeId k : ties.Neighbours(j)) shared += mark[static_cast<std::size_t>(k)] == i ? 1 : 0;
            if (counts.size() <= shared) counts.resize(shared + 1, 0);
            ++counts[shared];
        }
    }
    return counts;
}

GeodesicDistribution GeodesicDistances(const Adjacency& ties, const std::vector<NodeId>& sources) {
    const NodeId n = ties.NodeCount();
    GeodesicDistribution result;
    result.Counts.assign(1, 0);
    // A distance of -1 marks a node not yet reached; Counts[0] stays 0, since only distances of 1
    // and more are counted.
    std::vector<std::int32_t> distance(static_cast<std::size_t>(n) + 1, -1);
    std::vector<NodeId> queue;
    queue.reserve(static_cast<std::size_t>(n));
    const bool all = sources.empty();
    // A breadth-first search from source, so each node's first distance is its shortest.
    const auto search = [&](NodeId source) {
        std::fill(distance.begin(), distance.end(), -1);
        queue.clear();
        queue.push_back(source);
        distance[static_cast<std::size_t>(source)] = 0;
        std::int64_t reached = 0;
        for (std::size_t head = 0; head < queue.size(); ++head) {
            const NodeId v = queue[head];
            const std::int32_t next = distance[static_cast<std::size_t>(v)] + 1;
            for (NodeId w : ties.Neighbours(v)) {
                if (distance[static_cast<std::size_t>(w)] >= 0) continue;
                distance[static_cast<std::size_t>(w)] = next;
                queue.push_back(w);
                if (all && w < source) continue;  // that pair counted from w
                if (result.Counts.size() <= static_cast<std::size_t>(next)) result.Counts.resize(static_cast<std::size_t>(next) + 1, 0);
                ++result.Counts[static_cast<std::size_t>(next)];
                ++reached;
            }
        }
        // With all sources, only the nodes numbered above source count as partners: for n = 5 and
        // source 2, there are 3 of them.
        const std::int64_t others = all ? n - source : n - 1;
        result.Unreachable += others - reached;
    };
    if (all) {
        for (NodeId source = 1; source <= n; ++source) search(source);
    } else {
        for (NodeId source : sources) search(source);
    }
    return result;
}

}  // namespace vellamy

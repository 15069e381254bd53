#pragma once
// Simple paths and cycles by a depth-first walk with an explicit stack (a size may be as large
// as the network), marking the nodes on the current path, so memory stays O(n + size) and no
// path is stored. The change statistics count the paths through one dyad with it; the full
// count walks from every node. The working storage is reused from call to call, so a step
// allocates nothing; it carries no state from one call to the next.
#include <cstdint>
#include <vector>

#include "net/Adjacency.h"

namespace vellamy {

class Progress;

class PathSearch {
public:
    // Counts, with the dyad (i, j) taken as present, the k-paths through it and the k-cycles it
    // closes into Paths()[k] and Cycles()[k], k = 3..maxSize (entries 0..maxSize).
    void CountThroughDyad(const Adjacency& ties, NodeId i, NodeId j, std::int32_t maxSize);
    const std::vector<std::int64_t>& Paths() const { return pathWork_; }
    const std::vector<std::int64_t>& Cycles() const { return cycleWork_; }

    // Adds every path of 1..maxTies ties once from each of its ends to paths[ties], and every
    // cycle of 3..maxTies ties once from each of its nodes in each direction to cycles[ties].
    // A progress, when given, is polled for a stop as the walk goes (a dense network's walk
    // from one node can take minutes).
    void CountFromEveryNode(const Adjacency& ties, std::int32_t maxTies, std::int64_t* paths, std::int64_t* cycles,
                            const Progress* progress);

private:
    // A frame is the walk through one node's neighbours.
    struct PathFrame {
        const NodeId* Next;
        const NodeId* End;
    };
    template <class Visit>
    void WalkPaths(const Adjacency& ties, NodeId start, std::int32_t maxTies, std::vector<PathFrame>& frames,
                   Visit&& visit);
    template <bool polled>
    void CountFrom(const Adjacency& ties, std::int32_t maxTies, std::int64_t* paths, std::int64_t* cycles,
                   const Progress& progress);
    void PrepareOnPath(const Adjacency& ties);
    void MarkNeighbours(const Adjacency& ties, NodeId v, bool on);

    // onPath_[v] marks the nodes of the path being extended and the neighbours of the node the
    // cycles must return to.
    std::vector<std::uint8_t> onPath_;
    std::vector<PathFrame> leftFrames_, rightFrames_;
    std::vector<std::int64_t> pathWork_, cycleWork_;
};

}  // namespace vellamy

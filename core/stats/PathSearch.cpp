#include "stats/PathSearch.h"

#include <utility>

#include "progress/Progress.h"

namespace vellamy {
namespace {
// Marks of onPath_: on the current path; a neighbour of the node the cycles must return to.
constexpr std::uint8_t kOnPath = 1;
constexpr std::uint8_t kNearStart = 2;
}  // namespace

void PathSearch::MarkNeighbours(const Adjacency& ties, NodeId v, bool on) {
    for (NodeId w : ties.Neighbours(v)) onPath_[w] = on ? (onPath_[w] | kNearStart) : (onPath_[w] & ~kNearStart);
}

void PathSearch::PrepareOnPath(const Adjacency& ties) {
    const auto n1 = static_cast<std::size_t>(ties.NodeCount()) + 1;
    if (onPath_.size() != n1) onPath_.assign(n1, 0);
}

// Walks every simple path from `start` of 1..maxTies ties that avoids the nodes marked on
// the path, calling visit(ties, last node) with the whole path marked, so a nested walk
// avoids it. `start` must be marked by the caller. Inlined into each caller, so that the
// visit's counters stay in registers.
template <class Visit>
[[gnu::always_inline]] inline void PathSearch::WalkPaths(const Adjacency& ties, NodeId start, std::int32_t maxTies,
                                                               std::vector<PathFrame>& frames, Visit&& visit) {
    if (maxTies <= 0) return;
    if (frames.size() < static_cast<std::size_t>(maxTies) + 1) frames.resize(static_cast<std::size_t>(maxTies) + 1);
    auto list = ties.Neighbours(start);
    frames[0] = {list.data(), list.data() + list.size()};
    std::int32_t depth = 0;  // ties of the path whose last node frames[depth] extends
    while (depth >= 0) {
        PathFrame& frame = frames[depth];
        if (frame.Next == frame.End) {
            // Done with this node: unmark it (the start stays marked).
            if (depth > 0) onPath_[*(frames[depth - 1].Next - 1)] &= ~kOnPath;
            --depth;
            continue;
        }
        const NodeId w = *frame.Next++;
        if (onPath_[w] & kOnPath) continue;
        onPath_[w] |= kOnPath;
        visit(depth + 1, w);
        if (depth + 1 < maxTies) {
            auto next = ties.Neighbours(w);
            frames[++depth] = {next.data(), next.data() + next.size()};
        } else {
            onPath_[w] &= ~kOnPath;
        }
    }
}

void PathSearch::CountThroughDyad(const Adjacency& ties, NodeId i, NodeId j, std::int32_t maxSize) {
    // A path through the tie is a walk away from i (a ties), the tie, and a walk away from j
    // (b ties), the two node-disjoint: one path of a + b + 1 ties, each path once. A cycle
    // through the tie is a walk from j back to a neighbour of i.
    pathWork_.assign(static_cast<std::size_t>(maxSize) + 1, 0);
    cycleWork_.assign(pathWork_.size(), 0);
    std::int64_t* paths = pathWork_.data();
    std::int64_t* cycles = cycleWork_.data();
    if (maxSize < 2) return;
    PrepareOnPath(ties);
    onPath_[i] |= kOnPath;
    onPath_[j] |= kOnPath;
    const std::int32_t longest = maxSize - 1;  // ties besides the dyad
    MarkNeighbours(ties, i, true);
    WalkPaths(ties, j, longest, rightFrames_, [&](std::int32_t b, NodeId w) {
        ++paths[b + 1];
        if (b >= 1 && b + 2 <= maxSize && (onPath_[w] & kNearStart)) ++cycles[b + 2];
    });
    MarkNeighbours(ties, i, false);
    WalkPaths(ties, i, longest, leftFrames_, [&](std::int32_t a, NodeId) {
        ++paths[a + 1];
        WalkPaths(ties, j, longest - a, rightFrames_, [&](std::int32_t b, NodeId) { ++paths[a + b + 1]; });
    });
    onPath_[i] &= ~kOnPath;
    onPath_[j] &= ~kOnPath;
}

void PathSearch::CountFromEveryNode(const Adjacency& ties, std::int32_t maxTies, std::int64_t* paths,
                                    std::int64_t* cycles, const Progress* progress) {
    PrepareOnPath(ties);
    try {
        if (progress)
            CountFrom<true>(ties, maxTies, paths, cycles, *progress);
        else
            CountFrom<false>(ties, maxTies, paths, cycles, Progress{});
    } catch (...) {
        // A stop in the middle of a walk leaves marks behind; the next search must start clean.
        onPath_.assign(onPath_.size(), 0);
        throw;
    }
}

// The walk with or without the polls, so that a count nobody can stop pays nothing for them.
template <bool polled>
void PathSearch::CountFrom(const Adjacency& ties, std::int32_t maxTies, std::int64_t* paths, std::int64_t* cycles,
                           const Progress& progress) {
    constexpr std::uint64_t kPollStride = 1 << 16;  // paths between two polls: well under a millisecond
    std::uint64_t visited = 0;
    for (NodeId f = 1; f <= ties.NodeCount(); ++f) {
        if constexpr (polled) progress.CheckStop();
        onPath_[f] |= kOnPath;
        MarkNeighbours(ties, f, true);
        WalkPaths(ties, f, maxTies, leftFrames_, [&](std::int32_t length, NodeId w) {
            ++paths[length];
            if (length >= 2 && length + 1 <= maxTies && (onPath_[w] & kNearStart)) ++cycles[length + 1];
            if constexpr (polled)
                if (++visited % kPollStride == 0) progress.CheckStop();
        });
        MarkNeighbours(ties, f, false);
        onPath_[f] &= ~kOnPath;
    }
    (void)visited;
}

}  // namespace vellamy

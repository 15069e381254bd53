// Paths and cycles: the change statistics of every path and poly size by a search from the
// toggled dyad, and the full count of the network by a walk from every node. Both walk simple
// paths depth first with an explicit stack (a size may be as large as the network) and mark
// the nodes on the current path, so memory stays O(n + size) and no path is stored.
#include <algorithm>

#include "net/TStaticSocioNet.h"
#include "stats/MyMath.h"
#include "stats/NeighbourSets.h"
#include "progress/Progress.h"

namespace vellamy {

namespace {
// Marks of onPath_: on the current path; a neighbour of the node the cycles must return to.
constexpr std::uint8_t kOnPath = 1;
constexpr std::uint8_t kNearStart = 2;

void MarkNeighbours(std::vector<std::uint8_t>& marks, std::span<const NodeId> list, bool on) {
    for (NodeId v : list) marks[v] = on ? (marks[v] | kNearStart) : (marks[v] & ~kNearStart);
}
}  // namespace

void TStaticSocioNet::PrepareOnPath() const {
    const auto n1 = static_cast<std::size_t>(NodeCount) + 1;
    if (onPath_.size() != n1) onPath_.assign(n1, 0);
}

// Walks every simple path from `start` of 1..maxTies ties that avoids the nodes marked on
// the path, calling visit(ties, last node) with the whole path marked, so a nested walk
// avoids it. `start` must be marked by the caller.
template <class Visit>
void TStaticSocioNet::WalkPaths(NodeId start, std::int32_t maxTies, std::vector<PathFrame>& frames,
                                Visit&& visit) const {
    if (maxTies <= 0) return;
    if (frames.size() < static_cast<std::size_t>(maxTies) + 1) frames.resize(static_cast<std::size_t>(maxTies) + 1);
    auto list = Adjacency.Neighbours(start);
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
            auto next = Adjacency.Neighbours(w);
            frames[++depth] = {next.data(), next.data() + next.size()};
        } else {
            onPath_[w] &= ~kOnPath;
        }
    }
}

void TStaticSocioNet::CountPathsThroughDyad(std::int32_t i, std::int32_t j, std::int32_t maxSize) const {
    // A path through the tie is a walk away from i (a ties), the tie, and a walk away from j
    // (b ties), the two node-disjoint: one path of a + b + 1 ties, each path once. A cycle
    // through the tie is a walk from j back to a neighbour of i.
    pathWork_.assign(static_cast<std::size_t>(maxSize) + 1, 0);
    cycleWork_.assign(pathWork_.size(), 0);
    std::int64_t* paths = pathWork_.data();
    std::int64_t* cycles = cycleWork_.data();
    if (maxSize < 2) return;
    PrepareOnPath();
    onPath_[i] |= kOnPath;
    onPath_[j] |= kOnPath;
    const std::int32_t longest = maxSize - 1;  // ties besides the dyad
    MarkNeighbours(onPath_, Adjacency.Neighbours(i), true);
    WalkPaths(j, longest, rightFrames_, [&](std::int32_t b, NodeId w) {
        ++paths[b + 1];
        if (b >= 1 && b + 2 <= maxSize && (onPath_[w] & kNearStart)) ++cycles[b + 2];
    });
    MarkNeighbours(onPath_, Adjacency.Neighbours(i), false);
    WalkPaths(i, longest, leftFrames_, [&](std::int32_t a, NodeId) {
        ++paths[a + 1];
        WalkPaths(j, longest - a, rightFrames_, [&](std::int32_t b, NodeId) { ++paths[a + b + 1]; });
    });
    onPath_[i] &= ~kOnPath;
    onPath_[j] &= ~kOnPath;
}

void TStaticSocioNet::RecountPathPolyChange(std::int32_t i, std::int32_t j, std::int32_t starLimit,
                                            std::int32_t pathLimit, std::int32_t polyLimit) {
    const auto n1 = static_cast<std::size_t>(NodeCount) + 1;
    for (auto* counts : {&PathChange, &PolyChange})
        if (counts->size() < n1) counts->resize(n1, 0);
    // No path or cycle has more than n ties.
    const std::int32_t last = std::min({std::max({starLimit, pathLimit, polyLimit}), NodeCount});
    const std::int32_t counted = std::min(std::max(pathLimit, polyLimit), NodeCount);
    const int sign = TieOf(Adjacency, i, j) ? -1 : 1;
    if (counted >= 3) CountPathsThroughDyad(i, j, counted);
    for (std::int32_t k = 3; k <= last; ++k) {
        PathChange[k] = k <= counted ? sign * pathWork_[k] : 0;
        PolyChange[k] = k <= counted ? sign * cycleWork_[k] : 0;
    }
}

void TStaticSocioNet::RecountPathPolyChangeDouble(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
    RecountPathPolyChangeDouble(a, b, c, d, MaxStar, MaxPath, MaxPoly);
}

void TStaticSocioNet::RecountPathPolyChangeDouble(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
                                                  std::int32_t starLimit, std::int32_t pathLimit,
                                                  std::int32_t polyLimit) {
    const auto n1 = static_cast<std::size_t>(NodeCount) + 1;
    for (auto* counts : {&PathChangeDouble, &PolyChangeDouble})
        if (counts->size() < n1) counts->resize(n1, 0);
    const std::int32_t last = std::min({std::max({starLimit, pathLimit, polyLimit}), NodeCount});
    const std::int32_t counted = std::min(std::max(pathLimit, polyLimit), NodeCount);
    for (std::int32_t k = 3; k <= last; ++k) PathChangeDouble[k] = PolyChangeDouble[k] = 0;
    if (counted < 3) return;
    // Lost: the paths and cycles through (a, b). Gained: those through (c, d) in the network
    // without (a, b), searched with that tie taken out for a moment.
    CountPathsThroughDyad(a, b, counted);
    for (std::int32_t k = 3; k <= counted; ++k) {
        PathChangeDouble[k] -= pathWork_[k];
        PolyChangeDouble[k] -= cycleWork_[k];
    }
    const bool removed = Adjacency.HideTie(a, b);
    CountPathsThroughDyad(c, d, counted);
    if (removed) Adjacency.RestoreTie(a, b);
    for (std::int32_t k = 3; k <= counted; ++k) {
        PathChangeDouble[k] += pathWork_[k];
        PolyChangeDouble[k] += cycleWork_[k];
    }
}

void TStaticSocioNet::CountDegrees() {
    const auto n1 = static_cast<std::size_t>(NodeCount) + 1;
    DegreeCounts.assign(n1, 0);
    for (std::int32_t v = 1; v <= NodeCount; ++v) ++DegreeCounts[Degree(v)];
}

void TStaticSocioNet::CountStatistics(std::int32_t starLimit, std::int32_t pathLimit, std::int32_t polyLimit,
                                      const Progress* progress) {
    const std::int32_t n = NodeCount;
    const auto n1 = static_cast<std::size_t>(n) + 1;
    for (auto* counts : {&StarCounts, &PathCounts, &PolyCounts})
        if (counts->size() < n1) counts->resize(n1, 0);
    std::fill(PathCounts.begin(), PathCounts.begin() + n1, 0);
    std::fill(PolyCounts.begin(), PolyCounts.begin() + n1, 0);
    EdgeCount = Adjacency.TieCount();
    for (std::int32_t k = 2; k <= n - 1; ++k) StarCounts[k] = 0;
    CountDegrees();

    // Stars from the degree distribution, up to the first size without any.
    std::int32_t maxDegree = 0;
    for (std::int32_t d = 0; d < n; ++d)
        if (DegreeCounts[d] != 0) maxDegree = d;
    const std::int32_t starLast = std::min(starLimit, n);
    for (std::int32_t k = 2; k <= starLast && (k == 2 || StarCounts[k - 1] != 0); ++k) {
        std::uint64_t sum = 0;  // wraps rather than overflows, like the coefficients
        for (std::int32_t d = k; d <= maxDegree; ++d)
            if (DegreeCounts[d] != 0)
                sum += static_cast<std::uint64_t>(Binomial(d, k)) * static_cast<std::uint64_t>(DegreeCounts[d]);
        StarCounts[k] = static_cast<std::int64_t>(sum);
    }

    // Paths and cycles: every path found once from each end, every cycle once from each of
    // its k nodes in each direction.
    const std::int32_t counted = std::min(std::max(pathLimit, polyLimit), n);
    if (counted >= 3 && EdgeCount > 0) {
        PrepareOnPath();
        std::int64_t* paths = PathCounts.data();
        std::int64_t* cycles = PolyCounts.data();
        for (NodeId f = 1; f <= n; ++f) {
            if (progress) progress->CheckStop();
            onPath_[f] |= kOnPath;
            MarkNeighbours(onPath_, Adjacency.Neighbours(f), true);
            WalkPaths(f, counted, leftFrames_, [&](std::int32_t ties, NodeId w) {
                ++paths[ties];
                if (ties >= 2 && ties + 1 <= counted && (onPath_[w] & kNearStart)) ++cycles[ties + 1];
            });
            MarkNeighbours(onPath_, Adjacency.Neighbours(f), false);
            onPath_[f] &= ~kOnPath;
        }
        for (std::int32_t k = 3; k <= counted; ++k) {
            PathCounts[k] /= 2;
            PolyCounts[k] /= 2 * k;
        }
    }
    for (std::int32_t k = 0; k <= std::min(2, n); ++k) PathCounts[k] = PolyCounts[k] = 0;
}

}  // namespace vellamy

// Change statistics of the edge, star, triangle and 3-path terms for toggling one dyad, in
// closed forms over the neighbour lists of its two nodes, and of every path and poly size by
// the search of the paths through the dyad.
#include <algorithm>

#include "stats/ChangeKernel.h"
#include "stats/MyMath.h"
#include "stats/NeighbourSets.h"

namespace vellamy {

void ChangeKernel::SizeFor(std::int32_t nodeCount, std::int32_t attributeCount) {
    const auto n1 = static_cast<std::size_t>(nodeCount) + 1;
    for (auto* counts : {&StarChange, &PathChange, &PolyChange, &StarChangeDouble, &PathChangeDouble, &PolyChangeDouble})
        counts->assign(n1, 0);
    NestedStarChange.assign(n1, 0.0);
    const auto a1 = static_cast<std::size_t>(attributeCount) + 1;
    AttrDyadChange.assign(a1, {});
    AttrDyadChangeDouble.assign(a1, {});
    AttrTwoStarChange.assign(a1, {});
    AttrTwoStarChangeDouble.assign(a1, {});
    AttrTriangleChange.assign(a1, {});
    AttrTriangleChangeDouble.assign(a1, {});
    sizedNodes_ = nodeCount;
    sizedRows_ = attributeCount;
}

const ChangeKernel::DyadSummary& ChangeKernel::Summarise(const Adjacency& ties, NodeId i, NodeId j) {
    DyadSummary& d = dyad_;
    if (d.Stamp == ties.Stamp() && d.I == i && d.J == j) return d;
    d.Stamp = ties.Stamp();
    d.I = i;
    d.J = j;
    d.Tie = TieOf(ties, i, j);
    d.HasCommon = d.HasEnds = false;
    return d;
}

const ChangeKernel::DyadSummary& ChangeKernel::SummariseCommon(const Adjacency& ties, NodeId i, NodeId j) {
    Summarise(ties, i, j);
    DyadSummary& d = dyad_;
    if (d.HasCommon) return d;
    CollectCommon(ties.Neighbours(i), ties.Neighbours(j), d.Common);
    d.HasCommon = true;
    return d;
}

const ChangeKernel::DyadSummary& ChangeKernel::SummariseEnds(const Adjacency& ties, NodeId i, NodeId j) {
    SummariseCommon(ties, i, j);
    DyadSummary& d = dyad_;
    if (d.HasEnds) return d;
    // The degrees of the neighbours are independent loads: the misses overlap.
    std::int64_t ends = 0;
    const auto ni = ties.Neighbours(i), nj = ties.Neighbours(j);
    for (NodeId s : ni) ends += ties.Degree(s) - 1;
    for (NodeId s : nj) ends += ties.Degree(s) - 1;
    // With the tie present, j is among i's neighbours and i among j's: leave them out.
    if (d.Tie) ends -= static_cast<std::int64_t>(ni.size()) + static_cast<std::int64_t>(nj.size()) - 2;
    d.Ends = ends;
    d.HasEnds = true;
    return d;
}

std::int64_t ChangeKernel::EdgeChange(const TStaticSocioNet& net, std::int32_t i, std::int32_t j) {
    return Summarise(net.Adjacency, i, j).Tie ? -1 : 1;
}

void ChangeKernel::ComputeStarChange(const TStaticSocioNet& net, std::int32_t i, std::int32_t j,
                                     std::int32_t starLimit, std::int32_t nestedStarLimit) {
    (void)nestedStarLimit;  // the nested-star statistic has no definition: its changes stay 0
    EnsureSized(net);
    const std::int64_t x = Summarise(net.Adjacency, i, j).Tie ? 1 : 0;
    // Ties of i and of j other than {i, j}: a k-star through the dyad is centred at one end
    // with the other end among its k ends.
    PutStarChanges<false>(StarChange.data(), LastStar(starLimit), net.Degree(i) - x, net.Degree(j) - x, 1 - 2 * x);
}

std::int64_t ChangeKernel::TriangleChange(const TStaticSocioNet& net, std::int32_t i, std::int32_t j) {
    const DyadSummary& d = SummariseCommon(net.Adjacency, i, j);
    const auto common = static_cast<std::int64_t>(d.Common.size());
    return d.Tie ? -common : common;
}

std::int64_t ChangeKernel::ThreePathChange(const TStaticSocioNet& net, std::int32_t i, std::int32_t j) {
    // With the dyad taken as present and c the common neighbours of i and j:
    //   middle tie:  s - i - j - t, s a neighbour of i, t one of j, s != t: di * dj - c;
    //   end tie at i: j - i - s - t: for each neighbour s of i, t a neighbour of s other than
    //   i and j: sum of (deg s - 1) - c; likewise at j.
    const DyadSummary& d = SummariseEnds(net.Adjacency, i, j);
    const int x = d.Tie ? 1 : 0;
    const std::int64_t di = net.Degree(i) - x, dj = net.Degree(j) - x;
    const std::int64_t count = di * dj + d.Ends - 3 * static_cast<std::int64_t>(d.Common.size());
    return x ? -count : count;
}

void ChangeKernel::RecountPathPolyChange(const TStaticSocioNet& net, std::int32_t i, std::int32_t j,
                                         std::int32_t starLimit, std::int32_t pathLimit, std::int32_t polyLimit) {
    EnsureSized(net);
    const std::int32_t n = net.NodeCount;
    // No path or cycle has more than n ties.
    const std::int32_t last = std::min({std::max({starLimit, pathLimit, polyLimit}), n});
    const std::int32_t counted = std::min(std::max(pathLimit, polyLimit), n);
    const int sign = TieOf(net.Adjacency, i, j) ? -1 : 1;
    if (counted >= 3) paths_.CountThroughDyad(net.Adjacency, i, j, counted);
    const auto& pathWork = paths_.Paths();
    const auto& cycleWork = paths_.Cycles();
    for (std::int32_t k = 3; k <= last; ++k) {
        PathChange[k] = k <= counted ? sign * pathWork[k] : 0;
        PolyChange[k] = k <= counted ? sign * cycleWork[k] : 0;
    }
}

}  // namespace vellamy

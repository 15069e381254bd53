// Change statistics of the edge, star, triangle and 3-path terms for toggling one dyad, in
// closed forms over the neighbour lists of its two nodes.
#include "net/TStaticSocioNet.h"
#include "stats/MyMath.h"
#include "stats/NeighbourSets.h"

namespace vellamy {

const TStaticSocioNet::DyadSummary& TStaticSocioNet::Summarise(NodeId i, NodeId j) const {
    DyadSummary& d = dyad_;
    if (d.Stamp == Adjacency.Stamp() && d.I == i && d.J == j) return d;
    d.Stamp = Adjacency.Stamp();
    d.I = i;
    d.J = j;
    d.Tie = TieOf(Adjacency, i, j);
    d.HasCommon = d.HasEnds = false;
    return d;
}

const TStaticSocioNet::DyadSummary& TStaticSocioNet::SummariseCommon(NodeId i, NodeId j) const {
    Summarise(i, j);
    DyadSummary& d = dyad_;
    if (d.HasCommon) return d;
    CollectCommon(Adjacency.Neighbours(i), Adjacency.Neighbours(j), d.Common);
    d.HasCommon = true;
    return d;
}

const TStaticSocioNet::DyadSummary& TStaticSocioNet::SummariseEnds(NodeId i, NodeId j) const {
    SummariseCommon(i, j);
    DyadSummary& d = dyad_;
    if (d.HasEnds) return d;
    // The degrees of the neighbours are independent loads: the misses overlap.
    std::int64_t ends = 0;
    const auto ni = Adjacency.Neighbours(i), nj = Adjacency.Neighbours(j);
    for (NodeId s : ni) ends += Adjacency.Degree(s) - 1;
    for (NodeId s : nj) ends += Adjacency.Degree(s) - 1;
    // With the tie present, j is among i's neighbours and i among j's: leave them out.
    if (d.Tie) ends -= static_cast<std::int64_t>(ni.size()) + static_cast<std::int64_t>(nj.size()) - 2;
    d.Ends = ends;
    d.HasEnds = true;
    return d;
}

std::int64_t TStaticSocioNet::EdgeChange(std::int32_t i, std::int32_t j) const { return Summarise(i, j).Tie ? -1 : 1; }

void TStaticSocioNet::ComputeStarChange(std::int32_t i, std::int32_t j, std::int32_t starLimit,
                                        std::int32_t nestedStarLimit) {
    (void)nestedStarLimit;  // the nested-star statistic has no definition: its changes stay 0
    const auto n1 = static_cast<std::size_t>(NodeCount) + 1;
    if (StarChange.size() < n1) StarChange.resize(n1, 0);
    if (NestedStarChange.size() < n1) NestedStarChange.resize(n1, 0.0);
    const std::int64_t x = Summarise(i, j).Tie ? 1 : 0;
    // Ties of i and of j other than {i, j}: a k-star through the dyad is centred at one end
    // with the other end among its k ends.
    SetStarChanges(Degree(i) - x, Degree(j) - x, 1 - 2 * x, starLimit);
}

std::int64_t TStaticSocioNet::TriangleChange(std::int32_t i, std::int32_t j) const {
    const DyadSummary& d = SummariseCommon(i, j);
    const auto common = static_cast<std::int64_t>(d.Common.size());
    return d.Tie ? -common : common;
}

std::int64_t TStaticSocioNet::ThreePathChange(std::int32_t i, std::int32_t j) const {
    // With the dyad taken as present and c the common neighbours of i and j:
    //   middle tie:  s - i - j - t, s a neighbour of i, t one of j, s != t: di * dj - c;
    //   end tie at i: j - i - s - t: for each neighbour s of i, t a neighbour of s other than
    //   i and j: sum of (deg s - 1) - c; likewise at j.
    const DyadSummary& d = SummariseEnds(i, j);
    const int x = d.Tie ? 1 : 0;
    const std::int64_t di = Degree(i) - x, dj = Degree(j) - x;
    const std::int64_t count = di * dj + d.Ends - 3 * static_cast<std::int64_t>(d.Common.size());
    return x ? -count : count;
}

}  // namespace vellamy

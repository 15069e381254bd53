// Change statistics of the edge, star, triangle and 3-path terms for toggling one dyad, in
// closed forms over the neighbour lists of its two nodes.
#include "net/TStaticSocioNet.h"
#include "stats/MyMath.h"
#include "stats/NeighbourSets.h"

namespace vellamy {

std::int64_t TStaticSocioNet::EdgeChange(std::int32_t i, std::int32_t j) const { return Adjacency.Tie(i, j) ? -1 : 1; }

void TStaticSocioNet::ComputeStarChange(std::int32_t i, std::int32_t j, std::int32_t starLimit,
                                        std::int32_t nestedStarLimit) {
    (void)nestedStarLimit;  // the nested-star statistic has no definition: its changes stay 0
    const auto n1 = static_cast<std::size_t>(NodeCount) + 1;
    if (StarChange.size() < n1) StarChange.resize(n1, 0);
    if (NestedStarChange.size() < n1) NestedStarChange.resize(n1, 0.0);
    const int x = Adjacency.Tie(i, j) ? 1 : 0;
    // Ties of i and of j other than {i, j}: a k-star through the dyad is centred at one end
    // with the other end among its k ends.
    const std::int32_t di = Degree(i) - x, dj = Degree(j) - x;
    const std::int32_t last = std::min<std::int64_t>(starLimit, static_cast<std::int64_t>(StarChange.size()) - 1);
    for (std::int32_t k = 2; k <= last; ++k) {
        std::int64_t change = Binomial(di, k - 1) + Binomial(dj, k - 1);
        StarChange[k] = x ? -change : change;
    }
}

std::int64_t TStaticSocioNet::TriangleChange(std::int32_t i, std::int32_t j) const {
    std::int64_t common = CountCommon(Adjacency.Neighbours(i), Adjacency.Neighbours(j));
    return Adjacency.Tie(i, j) ? -common : common;
}

std::int64_t TStaticSocioNet::ThreePathChange(std::int32_t i, std::int32_t j) const {
    // With the dyad taken as present and c the common neighbours of i and j:
    //   middle tie:  s - i - j - t, s a neighbour of i, t one of j, s != t: di * dj - c;
    //   end tie at i: j - i - s - t: for each neighbour s of i, t a neighbour of s other than
    //   i and j: sum of (deg s - 1) - c; likewise at j.
    const int x = Adjacency.Tie(i, j) ? 1 : 0;
    const auto ni = Adjacency.Neighbours(i), nj = Adjacency.Neighbours(j);
    const std::int64_t common = CountCommon(ni, nj);
    const std::int64_t di = static_cast<std::int64_t>(ni.size()) - x, dj = static_cast<std::int64_t>(nj.size()) - x;
    std::int64_t ends = 0;
    for (NodeId s : ni)
        if (s != j) ends += Adjacency.Degree(s) - 1;
    for (NodeId s : nj)
        if (s != i) ends += Adjacency.Degree(s) - 1;
    const std::int64_t count = di * dj + ends - 3 * common;
    return x ? -count : count;
}

}  // namespace vellamy

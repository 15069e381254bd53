// Class counts of the attribute terms for toggling one dyad: from the number of neighbours
// with value 1 instead of a class lookup per neighbour.
#include "stats/ChangeKernel.h"
#include "stats/AttributeClasses.h"
#include "stats/NeighbourSets.h"

namespace vellamy {

void ChangeKernel::ComputeAttrDyadChange(const TStaticSocioNet& net, std::int32_t i, std::int32_t j, std::int32_t r) {
    EnsureSized(net);
    const auto* x = net.Attributes[r].data();
    AttrDyadChange[r] = {0, 0, 0};
    AttrDyadChange[r][kDyadClass[x[i]][x[j]]] = Summarise(net.Adjacency, i, j).Tie ? -1 : 1;
}

void ChangeKernel::ComputeAttrTwoStarChange(const TStaticSocioNet& net, std::int32_t i, std::int32_t j, std::int32_t r) {
    EnsureSized(net);
    const auto* x = net.Attributes[r].data();
    auto& counts = AttrTwoStarChange[r];
    // Two-stars centred at i with ends j and a neighbour t != j of i, and likewise at j.
    const auto ni = net.Adjacency.Neighbours(i), nj = net.Adjacency.Neighbours(j);
    const std::int64_t x1 = Summarise(net.Adjacency, i, j).Tie ? 1 : 0;
    const std::int64_t onesI = CountOnes(ni, x) - x1 * x[j], onesJ = CountOnes(nj, x) - x1 * x[i];
    const std::int64_t allI = static_cast<std::int64_t>(ni.size()) - x1, allJ = static_cast<std::int64_t>(nj.size()) - x1;
    const std::int64_t sign = 1 - 2 * x1;
    counts = {};
    counts[kTwoStarClass[x[i]][x[j]][1]] += sign * onesI;
    counts[kTwoStarClass[x[i]][x[j]][0]] += sign * (allI - onesI);
    counts[kTwoStarClass[x[j]][x[i]][1]] += sign * onesJ;
    counts[kTwoStarClass[x[j]][x[i]][0]] += sign * (allJ - onesJ);
}

void ChangeKernel::ComputeAttrTriangleChange(const TStaticSocioNet& net, std::int32_t i, std::int32_t j, std::int32_t r) {
    EnsureSized(net);
    const auto* x = net.Attributes[r].data();
    auto& counts = AttrTriangleChange[r];
    const DyadSummary& d = SummariseCommon(net.Adjacency, i, j);
    const std::int64_t common = static_cast<std::int64_t>(d.Common.size());
    const std::int64_t ones = CountOnes(d.Common, x);
    const std::int64_t sign = d.Tie ? -1 : 1;
    const int base = x[i] + x[j];
    counts = {};
    counts[kTriangleClass[base]] += sign * (common - ones);
    counts[kTriangleClass[base + 1]] += sign * ones;
}

}  // namespace vellamy

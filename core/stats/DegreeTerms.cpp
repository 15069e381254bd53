#include "stats/DegreeTerms.h"

namespace vellamy {
namespace {

// The degrees of i and j without the dyad's own tie, and whether it is there.
struct DegreesWithout {
    std::int32_t I, J;
    bool Present;
};

DegreesWithout Without(const TStaticSocioNet& net, NodeId i, NodeId j) {
    const bool present = net.Adjacency.Tie(i, j);
    const std::int32_t own = present ? 1 : 0;
    return {net.Degree(i) - own, net.Degree(j) - own, present};
}

}  // namespace

double GwdegreeValue(const std::vector<std::int64_t>& degreeCounts, const GeometricWeights& weights) {
    return weights.GeometricSum(degreeCounts);
}

double AltkstarValue(const std::vector<std::int64_t>& degreeCounts, const GeometricWeights& weights) {
    double sum = 0;
    for (std::size_t k = 1; k < degreeCounts.size(); ++k)
        if (degreeCounts[k] != 0) {
            const auto d = static_cast<std::int64_t>(k);
            sum += (static_cast<double>(d) - weights.Weight(d)) * static_cast<double>(degreeCounts[k]);
        }
    return weights.Scale() * sum;
}

std::int64_t DegreeChange(const TStaticSocioNet& net, std::int32_t k, NodeId i, NodeId j) {
    const auto [di, dj, present] = Without(net, i, j);
    const std::int64_t rise = (di + 1 == k) - (di == k) + (dj + 1 == k) - (dj == k);
    return present ? -rise : rise;
}

double GwdegreeChange(const TStaticSocioNet& net, const GeometricWeights& weights, NodeId i, NodeId j) {
    // w(d + 1) - w(d) = r^d (GeometricWeights).
    const auto [di, dj, present] = Without(net, i, j);
    const double rise = weights.Power(di) + weights.Power(dj);
    return present ? -rise : rise;
}

double AltkstarChange(const TStaticSocioNet& net, const GeometricWeights& weights, NodeId i, NodeId j) {
    // lambda ((d + 1 - w(d + 1)) - (d - w(d))) = lambda (1 - r^d) = w(d).
    const auto [di, dj, present] = Without(net, i, j);
    const double rise = weights.Weight(di) + weights.Weight(dj);
    return present ? -rise : rise;
}

}  // namespace vellamy

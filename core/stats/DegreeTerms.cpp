/*
 * Computes degree-based statistics, and their changes, from the degrees of a toggled dyad's two
 * ends taken without the dyad's own tie. A single toggle sums a per-degree rise over both ends and
 * negates it when the tie is there. A tie move adds the removal of {a, b} to the addition of {c,
 * d}, the latter on the degrees left after that removal.
 */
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
    // Taking out a present tie gives the degrees the addition formulas expect, so a removal is the
    // negated addition.
    const std::int32_t own = present ? 1 : 0;
    return {net.Degree(i) - own, net.Degree(j) - own, present};
}

// The second toggle of a move: {c, d} added on the network without {a, b}.
DegreesWithout AfterRemoval(const TStaticSocioNet& net, NodeId a, NodeId b, NodeId c, NodeId d) {
    // A node shared with {a, b}, e.g. c == a, has lost the removed tie, so its degree is one less
    // for the addition.
    auto degree = [&](NodeId v) { return net.Degree(v) - (v == a || v == b ? 1 : 0); };
    return {degree(c), degree(d), false};
}

template <class T, class Rise>
T Signed(const DegreesWithout& degrees, Rise rise) {
    const T sum = rise(degrees.I) + rise(degrees.J);
    return degrees.Present ? -sum : sum;
}

// The change in the number of nodes of degree k when a node goes from degree d to d + 1. With k =
// 3, d = 2 gives +1, d = 3 gives -1, and any other d gives 0.
std::int64_t DegreeRise(std::int32_t k, std::int32_t d) { return (d + 1 == k) - (d == k); }

}  // namespace

double GwdegreeValue(const std::vector<std::int64_t>& degreeCounts, const GeometricWeights& weights) {
    return weights.GeometricSum(degreeCounts);
}

double AltkstarValue(const std::vector<std::int64_t>& degreeCounts, const GeometricWeights& weights) {
    double sum = 0;
    // Starts at degree 1 and skips degrees that no node has.
    for (std::size_t k = 1; k < degreeCounts.size(); ++k)
        if (degreeCounts[k] != 0) {
            const auto d = static_cast<std::int64_t>(k);
            sum += (static_cast<double>(d) - weights.Weight(d)) * static_cast<double>(degreeCounts[k]);
        }
    return weights.Scale() * sum;
}

std::int64_t DegreeChange(const TStaticSocioNet& net, std::int32_t k, NodeId i, NodeId j) {
    // E.g. k = 2 on an absent tie with degrees 1 and 2: the rises are +1 and -1, so the change is
    // 0.
    return Signed<std::int64_t>(Without(net, i, j), [k](std::int32_t d) { return DegreeRise(k, d); });
}

// w(d + 1) - w(d) = r^d (GeometricWeights).
double GwdegreeChange(const TStaticSocioNet& net, const GeometricWeights& weights, NodeId i, NodeId j) {
    return Signed<double>(Without(net, i, j), [&](std::int32_t d) { return weights.Power(d); });
}

// lambda ((d + 1 - w(d + 1)) - (d - w(d))) = lambda (1 - r^d) = w(d).
double AltkstarChange(const TStaticSocioNet& net, const GeometricWeights& weights, NodeId i, NodeId j) {
    return Signed<double>(Without(net, i, j), [&](std::int32_t d) { return weights.Weight(d); });
}

std::int64_t DegreeMoveChange(const TStaticSocioNet& net, std::int32_t k, NodeId a, NodeId b, NodeId c, NodeId d) {
    auto rise = [k](std::int32_t degree) { return DegreeRise(k, degree); };
    // When the two dyads share a node, e.g. b == c, that node's removal term -DegreeRise(k, db -
    // 1) and its addition term +DegreeRise(k, db - 1) cancel, as its degree ends unchanged.
    return Signed<std::int64_t>(Without(net, a, b), rise) + Signed<std::int64_t>(AfterRemoval(net, a, b, c, d), rise);
}

double GwdegreeMoveChange(const TStaticSocioNet& net, const GeometricWeights& weights, NodeId a, NodeId b, NodeId c,
                          NodeId d) {
    auto rise = [&](std::int32_t degree) { return weights.Power(degree); };
    return Signed<double>(Without(net, a, b), rise) + Signed<double>(AfterRemoval(net, a, b, c, d), rise);
}

double AltkstarMoveChange(const TStaticSocioNet& net, const GeometricWeights& weights, NodeId a, NodeId b, NodeId c,
                          NodeId d) {
    auto rise = [&](std::int32_t degree) { return weights.Weight(degree); };
    return Signed<double>(Without(net, a, b), rise) + Signed<double>(AfterRemoval(net, a, b, c, d), rise);
}

}  // namespace vellamy

#include "stats/SharedPartnerTerms.h"

#include "stats/NeighbourSets.h"

namespace vellamy {
namespace {

void AddAt(std::vector<std::int64_t>& histogram, std::int64_t k, std::int64_t count) {
    if (static_cast<std::size_t>(k) >= histogram.size()) histogram.resize(static_cast<std::size_t>(k) + 1, 0);
    histogram[static_cast<std::size_t>(k)] += count;
}

// The edgewise change of a toggle of {i, j}: `own(s)` for the tie of s partners itself, and
// `rise(a)` for every tie {i, t} or {j, t}, t a common neighbour, whose count goes from a to
// a + 1 (a counted without the toggled tie). Negated when the tie is there.
template <class T, class Own, class Rise>
T EdgewiseChange(const TStaticSocioNet& net, const SharedPartnerCache& partners, NodeId i, NodeId j, Own own,
                 Rise rise) {
    const Adjacency& ties = net.Adjacency;
    const bool present = TieOf(ties, i, j);
    const std::int32_t without = present ? 1 : 0;  // j's share of {i, t}'s count when tied
    // The dyad's own count by the branch-free count of common neighbours, not a lookup; most
    // dyads of a sparse network have none, and then no walk is needed.
    const auto li = ties.Neighbours(i), lj = ties.Neighbours(j);
    const auto shared = static_cast<std::int32_t>(CountCommon(li, lj).All);
    T sum = own(shared);
    if (shared > 0)
        ForEachCommon(li, lj, [&](NodeId t) {
            sum += rise(partners.Of(i, t) - without);
            sum += rise(partners.Of(j, t) - without);
        });
    return present ? -sum : sum;
}

// The dyadwise change: `rise(a)` for every dyad {i, t}, t a neighbour of j, and {j, t}, t a
// neighbour of i (the toggled dyad's own count does not move).
template <class T, class Rise>
T DyadwiseChange(const TStaticSocioNet& net, const SharedPartnerCache& partners, NodeId i, NodeId j, Rise rise) {
    const Adjacency& ties = net.Adjacency;
    const bool present = TieOf(ties, i, j);
    const std::int32_t without = present ? 1 : 0;
    for (NodeId t : ties.Neighbours(j)) partners.Prefetch(i, t);
    for (NodeId t : ties.Neighbours(i)) partners.Prefetch(j, t);
    T sum = 0;
    for (NodeId t : ties.Neighbours(j))
        if (t != i) sum += rise(partners.Of(i, t) - without);
    for (NodeId t : ties.Neighbours(i))
        if (t != j) sum += rise(partners.Of(j, t) - without);
    return present ? -sum : sum;
}

// The change of the count of k when one count goes from a to a + 1.
std::int64_t RiseAt(std::int32_t k, std::int32_t a) { return (a + 1 == k ? 1 : 0) - (a == k ? 1 : 0); }

}  // namespace

SharedPartnerHistograms CountSharedPartners(const TStaticSocioNet& net) {
    return CountSharedPartners(net, SharedPartnerCache(net));
}

SharedPartnerHistograms CountSharedPartners(const TStaticSocioNet& net, const SharedPartnerCache& partners) {
    SharedPartnerHistograms counts;
    const Adjacency& ties = net.Adjacency;
    counts.Edgewise.assign(1, 0);
    ties.ForEachTie([&](NodeId i, NodeId j) { AddAt(counts.Edgewise, CountCommon(ties.Neighbours(i), ties.Neighbours(j)).All, 1); });
    const std::int64_t n = net.NodeCount;
    counts.Dyadwise.assign(1, n * (n - 1) / 2 - partners.DyadCount());
    partners.ForEach([&](NodeId, NodeId, std::int32_t count) { AddAt(counts.Dyadwise, count, 1); });
    return counts;
}

double GwespChange(const TStaticSocioNet& net, const SharedPartnerCache& partners, const GeometricWeights& weights,
                   NodeId i, NodeId j) {
    return EdgewiseChange<double>(
        net, partners, i, j, [&](std::int32_t s) { return weights.Weight(s); },
        [&](std::int32_t a) { return weights.Power(a); });
}

double GwdspChange(const TStaticSocioNet& net, const SharedPartnerCache& partners, const GeometricWeights& weights,
                   NodeId i, NodeId j) {
    return DyadwiseChange<double>(net, partners, i, j, [&](std::int32_t a) { return weights.Power(a); });
}

std::int64_t EspChange(const TStaticSocioNet& net, const SharedPartnerCache& partners, std::int32_t k, NodeId i,
                       NodeId j) {
    return EdgewiseChange<std::int64_t>(
        net, partners, i, j, [k](std::int32_t s) -> std::int64_t { return s == k ? 1 : 0; },
        [k](std::int32_t a) { return RiseAt(k, a); });
}

std::int64_t DspChange(const TStaticSocioNet& net, const SharedPartnerCache& partners, std::int32_t k, NodeId i,
                       NodeId j) {
    return DyadwiseChange<std::int64_t>(net, partners, i, j, [k](std::int32_t a) { return RiseAt(k, a); });
}

}  // namespace vellamy

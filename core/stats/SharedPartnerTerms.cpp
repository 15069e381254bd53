#include "stats/SharedPartnerTerms.h"

#include "io/Errors.h"
#include "stats/NeighbourSets.h"

namespace vellamy {
namespace {

void AddAt(std::vector<std::int64_t>& histogram, std::int64_t k, std::int64_t count) {
    if (static_cast<std::size_t>(k) >= histogram.size()) histogram.resize(static_cast<std::size_t>(k) + 1, 0);
    histogram[static_cast<std::size_t>(k)] += count;
}

// The network and its partner counts, optionally with one of its ties {A, B} taken out: the
// second toggle of a tie move is computed on the network after the first.
struct PartnerView {
    const Adjacency& Ties;
    const SharedPartnerCache& Partners;
    NodeId A = 0, B = 0;  // the tie taken out; 0: none

    bool Hidden(NodeId u, NodeId v) const { return (u == A && v == B) || (u == B && v == A); }
    // Without {A, B}, A is no longer a partner of {B, v} for the neighbours v of A, nor B of {A, v}.
    std::int32_t Of(NodeId u, NodeId v) const {
        std::int32_t count = Partners.Of(u, v);
        if (A == 0) return count;
        // The tie {A, B} made `through` (A or B) a partner of the other end and `other`.
        auto lost = [&](NodeId other, NodeId through) { return other != through && Ties.Tie(other, through) ? 1 : 0; };
        if (u == A) count -= lost(v, B);
        if (v == A) count -= lost(u, B);
        if (u == B) count -= lost(v, A);
        if (v == B) count -= lost(u, A);
        return count;
    }
    // The common neighbours of i and j that the hidden tie makes: B when i is A and B is j's
    // neighbour, and the like.
    std::int32_t HiddenCommon(NodeId i, NodeId j) const {
        if (A == 0) return 0;
        std::int32_t hidden = 0;
        for (auto [x, y] : {std::pair{i, j}, std::pair{j, i}}) {
            if (x == A && y != B && Ties.Tie(y, B)) ++hidden;
            if (x == B && y != A && Ties.Tie(y, A)) ++hidden;
        }
        return hidden;
    }
};

// The edgewise change of a toggle of {i, j}: `own(s)` for the tie of s partners itself, and
// `rise(a)` for every tie {i, t} or {j, t}, t a common neighbour, whose count goes from a to
// a + 1 (a counted without the toggled tie). Negated when the tie is there.
template <class T, class Own, class Rise>
T EdgewiseChange(const PartnerView& view, NodeId i, NodeId j, Own own, Rise rise) {
    const Adjacency& ties = view.Ties;
    const bool present = !view.Hidden(i, j) && TieOf(ties, i, j);
    const std::int32_t without = present ? 1 : 0;  // j's share of {i, t}'s count when tied
    // The dyad's own count by the branch-free count of common neighbours, not a lookup; most
    // dyads of a sparse network have none, and then no walk is needed.
    const auto li = ties.Neighbours(i), lj = ties.Neighbours(j);
    const auto shared = static_cast<std::int32_t>(CountCommon(li, lj).All) - view.HiddenCommon(i, j);
    T sum = own(shared);
    if (shared > 0)
        ForEachCommon(li, lj, [&](NodeId t) {
            if (view.Hidden(i, t) || view.Hidden(j, t)) return;
            sum += rise(view.Of(i, t) - without);
            sum += rise(view.Of(j, t) - without);
        });
    return present ? -sum : sum;
}

// The dyadwise change: `rise(a)` for every dyad {i, t}, t a neighbour of j, and {j, t}, t a
// neighbour of i (the toggled dyad's own count does not move).
template <class T, class Rise>
T DyadwiseChange(const PartnerView& view, NodeId i, NodeId j, Rise rise) {
    VELLAMY_CHECK(view.Partners.Scope() == PartnerScope::Dyads, "a dyadwise change from a cache of ties");
    const Adjacency& ties = view.Ties;
    const bool present = !view.Hidden(i, j) && TieOf(ties, i, j);
    const std::int32_t without = present ? 1 : 0;
    for (NodeId t : ties.Neighbours(j)) view.Partners.Prefetch(i, t);
    for (NodeId t : ties.Neighbours(i)) view.Partners.Prefetch(j, t);
    T sum = 0;
    for (NodeId t : ties.Neighbours(j))
        if (t != i && !view.Hidden(j, t)) sum += rise(view.Of(i, t) - without);
    for (NodeId t : ties.Neighbours(i))
        if (t != j && !view.Hidden(i, t)) sum += rise(view.Of(j, t) - without);
    return present ? -sum : sum;
}

// The change of the count of k when one count goes from a to a + 1.
std::int64_t RiseAt(std::int32_t k, std::int32_t a) { return (a + 1 == k ? 1 : 0) - (a == k ? 1 : 0); }

double GwespOn(const PartnerView& view, const GeometricWeights& weights, NodeId i, NodeId j) {
    return EdgewiseChange<double>(
        view, i, j, [&](std::int32_t s) { return weights.Weight(s); }, [&](std::int32_t a) { return weights.Power(a); });
}
double GwdspOn(const PartnerView& view, const GeometricWeights& weights, NodeId i, NodeId j) {
    return DyadwiseChange<double>(view, i, j, [&](std::int32_t a) { return weights.Power(a); });
}
std::int64_t EspOn(const PartnerView& view, std::int32_t k, NodeId i, NodeId j) {
    return EdgewiseChange<std::int64_t>(
        view, i, j, [k](std::int32_t s) -> std::int64_t { return s == k ? 1 : 0; },
        [k](std::int32_t a) { return RiseAt(k, a); });
}
std::int64_t DspOn(const PartnerView& view, std::int32_t k, NodeId i, NodeId j) {
    return DyadwiseChange<std::int64_t>(view, i, j, [k](std::int32_t a) { return RiseAt(k, a); });
}

}  // namespace

SharedPartnerHistograms CountSharedPartners(const TStaticSocioNet& net) {
    return CountSharedPartners(net, SharedPartnerCache(net));
}

SharedPartnerHistograms CountSharedPartners(const TStaticSocioNet& net, const SharedPartnerCache& partners) {
    VELLAMY_CHECK(partners.Scope() == PartnerScope::Dyads, "the dyadwise counts from a cache of ties");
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
    return GwespOn(PartnerView{net.Adjacency, partners}, weights, i, j);
}
double GwdspChange(const TStaticSocioNet& net, const SharedPartnerCache& partners, const GeometricWeights& weights,
                   NodeId i, NodeId j) {
    return GwdspOn(PartnerView{net.Adjacency, partners}, weights, i, j);
}
std::int64_t EspChange(const TStaticSocioNet& net, const SharedPartnerCache& partners, std::int32_t k, NodeId i,
                       NodeId j) {
    return EspOn(PartnerView{net.Adjacency, partners}, k, i, j);
}
std::int64_t DspChange(const TStaticSocioNet& net, const SharedPartnerCache& partners, std::int32_t k, NodeId i,
                       NodeId j) {
    return DspOn(PartnerView{net.Adjacency, partners}, k, i, j);
}

// A move: the removal on the network, then the addition on the network without the tie.
double GwespMoveChange(const TStaticSocioNet& net, const SharedPartnerCache& partners, const GeometricWeights& weights,
                       NodeId a, NodeId b, NodeId c, NodeId d) {
    const PartnerView view{net.Adjacency, partners};
    return GwespOn(view, weights, a, b) + GwespOn(PartnerView{net.Adjacency, partners, a, b}, weights, c, d);
}
double GwdspMoveChange(const TStaticSocioNet& net, const SharedPartnerCache& partners, const GeometricWeights& weights,
                       NodeId a, NodeId b, NodeId c, NodeId d) {
    const PartnerView view{net.Adjacency, partners};
    return GwdspOn(view, weights, a, b) + GwdspOn(PartnerView{net.Adjacency, partners, a, b}, weights, c, d);
}
std::int64_t EspMoveChange(const TStaticSocioNet& net, const SharedPartnerCache& partners, std::int32_t k, NodeId a,
                           NodeId b, NodeId c, NodeId d) {
    const PartnerView view{net.Adjacency, partners};
    return EspOn(view, k, a, b) + EspOn(PartnerView{net.Adjacency, partners, a, b}, k, c, d);
}
std::int64_t DspMoveChange(const TStaticSocioNet& net, const SharedPartnerCache& partners, std::int32_t k, NodeId a,
                           NodeId b, NodeId c, NodeId d) {
    const PartnerView view{net.Adjacency, partners};
    return DspOn(view, k, a, b) + DspOn(PartnerView{net.Adjacency, partners, a, b}, k, c, d);
}

}  // namespace vellamy

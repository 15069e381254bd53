#include "stats/HistogramTracker.h"

#include "stats/FullCount.h"
#include "stats/NeighbourSets.h"
#include "stats/SharedPartnerTerms.h"

namespace vellamy {

void HistogramTracker::Start(const TStaticSocioNet& net, TrackedPartners partners) {
    tracked_ = partners;
    degrees_ = CountDegrees(net);
    edgewise_.clear();
    dyadwise_.clear();
    partners_ = SharedPartnerCache();
    if (partners == TrackedPartners::None) return;
    if (partners == TrackedPartners::Ties) {
        partners_ = SharedPartnerCache(net, PartnerScope::Ties);
        // EP from the ties' counts: the ties the cache lacks have none.
        edgewise_.assign(1, net.Adjacency.TieCount() - partners_.DyadCount());
        partners_.ForEach([this](NodeId, NodeId, std::int32_t count) { Add(edgewise_, count, 1); });
        return;
    }
    partners_ = SharedPartnerCache(net, PartnerScope::Dyads);
    SharedPartnerHistograms counts = CountSharedPartners(net, partners_);
    edgewise_ = std::move(counts.Edgewise);
    dyadwise_ = std::move(counts.Dyadwise);
}

void HistogramTracker::AfterToggle(const TStaticSocioNet& net, NodeId i, NodeId j) {
    const std::int32_t delta = net.Adjacency.Tie(i, j) ? 1 : -1;
    MoveDegree(net.Degree(i) - delta, net.Degree(i));
    MoveDegree(net.Degree(j) - delta, net.Degree(j));
    if (tracked_ == TrackedPartners::Ties) ToggleTiePartners(net, i, j, delta, 0, 0);
    if (tracked_ == TrackedPartners::Dyads) TogglePartners(net, i, j, delta, 0, 0);
}

void HistogramTracker::AfterMove(const TStaticSocioNet& net, NodeId a, NodeId b, NodeId c, NodeId d) {
    // Each node's degree moved by its net change: a node shared by both dyads keeps its own.
    const NodeId nodes[4] = {a, b, c, d};
    for (int k = 0; k < 4; ++k) {
        const NodeId v = nodes[k];
        bool seen = false;
        for (int e = 0; e < k; ++e) seen |= nodes[e] == v;
        if (seen) continue;
        const std::int32_t delta = (v == c || v == d ? 1 : 0) - (v == a || v == b ? 1 : 0);
        if (delta != 0) MoveDegree(net.Degree(v) - delta, net.Degree(v));
    }
    // As the removal on the network before the move and then the addition: the network after
    // it without {c, d} is the one without {a, b}, whose own dyad neither walk reads.
    if (tracked_ == TrackedPartners::Ties) {
        ToggleTiePartners(net, a, b, -1, c, d);
        ToggleTiePartners(net, c, d, 1, 0, 0);
    }
    if (tracked_ == TrackedPartners::Dyads) {
        TogglePartners(net, a, b, -1, c, d);
        TogglePartners(net, c, d, 1, 0, 0);
    }
}

void HistogramTracker::TogglePartners(const TStaticSocioNet& net, NodeId i, NodeId j, std::int32_t delta, NodeId maskA,
                                      NodeId maskB) {
    const Adjacency& ties = net.Adjacency;
    auto masked = [maskA, maskB](NodeId u, NodeId v) { return (u == maskA && v == maskB) || (u == maskB && v == maskA); };
    // Every neighbour t of `through` gains or loses it as a partner of {owner, t}; that dyad is
    // a tie when t is also a neighbour of `owner`, found by walking owner's sorted list along.
    for (NodeId t : ties.Neighbours(j)) partners_.Prefetch(i, t);
    for (NodeId t : ties.Neighbours(i)) partners_.Prefetch(j, t);
    std::int32_t shared = 0;  // of {i, j}: the neighbours of j tied to i
    auto walk = [&](NodeId owner, NodeId through) {
        const auto ownerList = ties.Neighbours(owner);
        auto p = ownerList.begin();
        for (NodeId t : ties.Neighbours(through)) {
            if (t == owner || masked(through, t)) continue;
            while (p != ownerList.end() && *p < t) ++p;
            const bool tie = p != ownerList.end() && *p == t && !masked(owner, t);
            const std::int32_t before = partners_.Shift(owner, t, delta);
            Move(dyadwise_, before, before + delta);
            if (tie) Move(edgewise_, before, before + delta);
            shared += tie && owner == i;
        }
    };
    walk(i, j);
    walk(j, i);
    // The tie {i, j} itself, of `shared` partners, comes or goes.
    Add(edgewise_, shared, delta);
}

void HistogramTracker::ToggleTiePartners(const TStaticSocioNet& net, NodeId i, NodeId j, std::int32_t delta,
                                         NodeId maskA, NodeId maskB) {
    const Adjacency& ties = net.Adjacency;
    auto masked = [maskA, maskB](NodeId u, NodeId v) { return (u == maskA && v == maskB) || (u == maskB && v == maskA); };
    // The ties {i, t} and {j, t} of every common neighbour t gain or lose a partner; no other
    // tie's count moves.
    std::int32_t shared = 0;
    ForEachCommon(ties.Neighbours(i), ties.Neighbours(j), [&](NodeId t) {
        if (masked(i, t) || masked(j, t)) return;
        ++shared;
        for (const NodeId end : {i, j}) {
            const std::int32_t before = partners_.Shift(end, t, delta);
            Move(edgewise_, before, before + delta);
        }
    });
    // The tie {i, j} itself, of `shared` partners, comes or goes with its count.
    Add(edgewise_, shared, delta);
    if (shared > 0) partners_.Shift(i, j, delta * shared);
}

}  // namespace vellamy

#pragma once
// The histograms behind the degree and shared-partner terms, kept current through a chain: the
// degree counts D_k, and (when asked for) the shared-partner cache with the edgewise and
// dyadwise counts EP_k and DP_k. All integers, so a term's value computed from them (gwesp as
// GeometricWeights::GeometricSum of EP) equals the value of a recount to the last bit.
//
// An accepted toggle of {i, j} costs O(d_i + d_j): a walk of the two lists, one cache update per
// neighbour. A chain that keeps no shared-partner term starts without them and pays only the
// two degree moves.
#include <cstdint>
#include <vector>

#include "net/TStaticSocioNet.h"
#include "stats/SharedPartnerCache.h"

namespace vellamy {

class HistogramTracker {
public:
    // Counts the network in full once; from then on every change of its ties must be reported.
    void Start(const TStaticSocioNet& net, bool sharedPartners);

    // After the dyad {i, j} was toggled (`net` is the network after it).
    void AfterToggle(const TStaticSocioNet& net, NodeId i, NodeId j);
    // After the tie {a, b} moved to the empty dyad {c, d} (`net` after the move).
    void AfterMove(const TStaticSocioNet& net, NodeId a, NodeId b, NodeId c, NodeId d);

    bool TracksSharedPartners() const { return sharedPartners_; }
    // D_k, k = 0..n.
    const std::vector<std::int64_t>& DegreeCounts() const { return degrees_; }
    // EP_k and DP_k, k = 0.. (as long as the largest count seen; entries past it are 0).
    const std::vector<std::int64_t>& EdgewiseCounts() const { return edgewise_; }
    const std::vector<std::int64_t>& DyadwiseCounts() const { return dyadwise_; }
    // The shared partners of the current network, for the change statistics.
    const SharedPartnerCache& Partners() const { return partners_; }

private:
    void MoveDegree(std::int32_t from, std::int32_t to) {
        --degrees_[static_cast<std::size_t>(from)];
        ++degrees_[static_cast<std::size_t>(to)];
    }
    static void Move(std::vector<std::int64_t>& histogram, std::int32_t from, std::int32_t to) {
        if (static_cast<std::size_t>(to) >= histogram.size()) histogram.resize(static_cast<std::size_t>(to) + 1, 0);
        --histogram[static_cast<std::size_t>(from)];
        ++histogram[static_cast<std::size_t>(to)];
    }
    // The partner counts' part of a toggle of {i, j} by `delta` (+1 added, -1 removed), read off
    // `net` with the dyad {maskA, maskB} taken as absent (0, 0: none), so that a move's two
    // toggles can be replayed one after the other on the network after both.
    void TogglePartners(const TStaticSocioNet& net, NodeId i, NodeId j, std::int32_t delta, NodeId maskA, NodeId maskB);

    bool sharedPartners_ = false;
    std::vector<std::int64_t> degrees_, edgewise_, dyadwise_;
    SharedPartnerCache partners_;
};

}  // namespace vellamy

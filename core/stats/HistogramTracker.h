#pragma once
// The histograms behind the degree and shared-partner terms, kept current through a chain: the
// degree counts D_k; for the edgewise terms the ties' shared-partner cache and EP_k; for the
// dyadwise terms every dyad's cache, EP_k and DP_k. All integers, so a term's value computed
// from them (gwesp as GeometricWeights::GeometricSum of EP) equals the value of a recount to the
// last bit.
//
// An accepted toggle of {i, j} costs O(d_i + d_j): the two degree moves; with the ties' counts a
// merge of the two lists and two updates per common neighbour; with every dyad's a walk of the
// lists and one update per neighbour, the dearest (about 8 scattered table words at mean
// degree 4).
#include <cstdint>
#include <vector>

#include "net/TStaticSocioNet.h"
#include "stats/SharedPartnerCache.h"

namespace vellamy {

// The shared-partner counts a chain keeps: none (degree terms only), the ties' (gwesp, esp), or
// every dyad's (gwdsp, dsp; the ties' come with them).
enum class TrackedPartners : std::uint8_t { None, Ties, Dyads };

class HistogramTracker {
public:
    // Counts the network in full once; from then on every change of its ties must be reported.
    void Start(const TStaticSocioNet& net, TrackedPartners partners);

    // After the dyad {i, j} was toggled (`net` is the network after it).
    void AfterToggle(const TStaticSocioNet& net, NodeId i, NodeId j);
    // After the tie {a, b} moved to the empty dyad {c, d} (`net` after the move).
    void AfterMove(const TStaticSocioNet& net, NodeId a, NodeId b, NodeId c, NodeId d);

    TrackedPartners Tracks() const { return tracked_; }
    // D_k, k = 0..n.
    const std::vector<std::int64_t>& DegreeCounts() const { return degrees_; }
    // EP_k and DP_k, k = 0.. (as long as the largest count seen; entries past it are 0); empty
    // when not tracked.
    const std::vector<std::int64_t>& EdgewiseCounts() const { return edgewise_; }
    const std::vector<std::int64_t>& DyadwiseCounts() const { return dyadwise_; }
    // The shared partners of the current network, for the change statistics (of the scope
    // tracked).
    const SharedPartnerCache& Partners() const { return partners_; }

private:
    void MoveDegree(std::int32_t from, std::int32_t to) {
        --degrees_[static_cast<std::size_t>(from)];
        ++degrees_[static_cast<std::size_t>(to)];
    }
    static void Add(std::vector<std::int64_t>& histogram, std::int32_t k, std::int64_t count) {
        if (static_cast<std::size_t>(k) >= histogram.size()) histogram.resize(static_cast<std::size_t>(k) + 1, 0);
        histogram[static_cast<std::size_t>(k)] += count;
    }
    static void Move(std::vector<std::int64_t>& histogram, std::int32_t from, std::int32_t to) {
        Add(histogram, to, 1);
        --histogram[static_cast<std::size_t>(from)];
    }
    // The partner counts' part of a toggle of {i, j} by `delta` (+1 added, -1 removed), read off
    // `net` with the dyad {maskA, maskB} taken as absent (0, 0: none), so that a move's two
    // toggles can be replayed one after the other on the network after both.
    void TogglePartners(const TStaticSocioNet& net, NodeId i, NodeId j, std::int32_t delta, NodeId maskA, NodeId maskB);
    // The same with the ties' counts alone.
    void ToggleTiePartners(const TStaticSocioNet& net, NodeId i, NodeId j, std::int32_t delta, NodeId maskA,
                           NodeId maskB);

    TrackedPartners tracked_ = TrackedPartners::None;
    std::vector<std::int64_t> degrees_, edgewise_, dyadwise_;
    SharedPartnerCache partners_;
};

}  // namespace vellamy

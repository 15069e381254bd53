#pragma once
// The shared-partner terms: esp:k and dsp:k (ties, or dyads tied or not, with exactly k shared
// partners) and ergm's gwesp and gwdsp with a fixed decay (the weights of GeometricWeights over
// those histograms, EP_k and DP_k).
//
// A toggle of {i, j} leaves the dyad's own partner count s alone; it adds or removes the tie of
// s partners (edgewise), and gives or takes one partner from every dyad {i, t} with t a
// neighbour of j and {j, t} with t a neighbour of i: edgewise only where that dyad is a tie,
// that is t a common neighbour. The changes read those counts from a SharedPartnerCache of the
// current network: O(d_i + d_j), never a recount. gwesp and esp read only ties' counts (a cache
// of either scope serves); gwdsp and dsp need every dyad's.
#include <cstdint>
#include <vector>

#include "net/TStaticSocioNet.h"
#include "stats/GeometricWeights.h"
#include "stats/SharedPartnerCache.h"

namespace vellamy {

struct SharedPartnerHistograms {
    std::vector<std::int64_t> Edgewise;  // EP_k, the ties with k shared partners, k = 0..
    std::vector<std::int64_t> Dyadwise;  // DP_k, the dyads (tied or not) with k, k = 0..

    // The entry k of a histogram, 0 past its end.
    static std::int64_t At(const std::vector<std::int64_t>& histogram, std::int64_t k) {
        return k >= 0 && static_cast<std::uint64_t>(k) < histogram.size() ? histogram[static_cast<std::size_t>(k)]
                                                                           : 0;
    }
};

// Both histograms counted in full: each tie's partners by a merge of its two lists, the dyads'
// from the cache (of every dyad; built here when not given).
SharedPartnerHistograms CountSharedPartners(const TStaticSocioNet& net);
SharedPartnerHistograms CountSharedPartners(const TStaticSocioNet& net, const SharedPartnerCache& partners);

// The change of each term when {i, j} is toggled on the network the cache counts; signed,
// negative when the tie is there and goes.
double GwespChange(const TStaticSocioNet& net, const SharedPartnerCache& partners, const GeometricWeights& weights,
                   NodeId i, NodeId j);
double GwdspChange(const TStaticSocioNet& net, const SharedPartnerCache& partners, const GeometricWeights& weights,
                   NodeId i, NodeId j);
std::int64_t EspChange(const TStaticSocioNet& net, const SharedPartnerCache& partners, std::int32_t k, NodeId i,
                       NodeId j);
std::int64_t DspChange(const TStaticSocioNet& net, const SharedPartnerCache& partners, std::int32_t k, NodeId i,
                       NodeId j);

// The change of each term when the tie {a, b} moves to the empty dyad {c, d} (the double
// toggle): the removal on the network, then the addition on the network without the tie,
// read off the same cache.
double GwespMoveChange(const TStaticSocioNet& net, const SharedPartnerCache& partners, const GeometricWeights& weights,
                       NodeId a, NodeId b, NodeId c, NodeId d);
double GwdspMoveChange(const TStaticSocioNet& net, const SharedPartnerCache& partners, const GeometricWeights& weights,
                       NodeId a, NodeId b, NodeId c, NodeId d);
std::int64_t EspMoveChange(const TStaticSocioNet& net, const SharedPartnerCache& partners, std::int32_t k, NodeId a,
                           NodeId b, NodeId c, NodeId d);
std::int64_t DspMoveChange(const TStaticSocioNet& net, const SharedPartnerCache& partners, std::int32_t k, NodeId a,
                           NodeId b, NodeId c, NodeId d);

// The range of esp's and dsp's k (and degree's): from 0.
inline bool PartnerCountInRange(std::int64_t k) { return k >= 0; }

}  // namespace vellamy

#pragma once
// The terms by ergm's names in a sampler's model, with their coefficients: each step's change of
// them read off the network and the shared-partner counts a HistogramTracker keeps current
// (O(d_i + d_j) a proposal, never a recount), and their weighted sum for the acceptance.
//
// The sampler adds this sum to that of its parameter-file terms; with no term here the chain is
// the chain of those alone, draw for draw.
#include <cstdint>
#include <optional>
#include <vector>

#include "net/TStaticSocioNet.h"
#include "stats/GeometricWeights.h"
#include "stats/HistogramTracker.h"
#include "stats/TermList.h"

namespace vellamy {

class NetworkTermModel {
public:
    // A term by ergm's name (not SamplerWeighs: those belong to ModelTerms) on a network of
    // `nodeCount` nodes; its attribute row must be one the network has.
    void Add(const TermId& term, double coefficient, std::int32_t nodeCount);
    bool Empty() const { return terms_.empty(); }
    const std::vector<TermId>& Terms() const { return terms_; }
    const std::vector<double>& Coefficients() const { return coefficients_; }

    // Counts the chain's network in full once; from then on every accepted change of its ties
    // must be reported (AfterToggle, AfterMove).
    void Start(const TStaticSocioNet& net);
    bool Started() const { return started_; }

    // The weighted change of toggling {i, j} on `net`; each term's change in Changes().
    long double ToggleSum(const TStaticSocioNet& net, NodeId i, NodeId j);
    // The weighted change of moving the tie {a, b} to the empty dyad {c, d} (`net` before it).
    long double MoveSum(const TStaticSocioNet& net, NodeId a, NodeId b, NodeId c, NodeId d);
    // The latest proposal's change of each term, signed.
    const std::vector<double>& Changes() const { return changes_; }

    // After an accepted toggle or move (`net` after it).
    void AfterToggle(const TStaticSocioNet& net, NodeId i, NodeId j);
    void AfterMove(const TStaticSocioNet& net, NodeId a, NodeId b, NodeId c, NodeId d);
    const HistogramTracker& Histograms() const { return tracker_; }
    // Term t's value on the current network, from the tracked histograms and the attribute
    // terms' running counts: what CountTerms gives, to the last bit.
    TermValue Value(std::size_t t) const;

private:
    void KeepMixCounts();
    const GeometricWeights* WeightsOf(std::size_t t) const;

    std::vector<TermId> terms_;
    std::vector<double> coefficients_;
    std::vector<std::optional<GeometricWeights>> weights_;
    std::vector<double> changes_;
    std::vector<std::int64_t> mixCounts_;  // the attribute terms' values, kept by their changes
    TrackedPartners partners_ = TrackedPartners::None;
    HistogramTracker tracker_;
    bool started_ = false;
};

}  // namespace vellamy

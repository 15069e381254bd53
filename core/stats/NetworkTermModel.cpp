/*
 * Keeps the model's terms by ergm's names and their coefficients in parallel vectors, one slot per
 * term, and prices each proposal by their weighted change. Add fills the slots and clears
 * started_. Start then counts the network in full, setting the attribute terms' running counts and
 * starting the HistogramTracker. ToggleSum or MoveSum stores each term's change in changes_. After
 * an accepted proposal, AfterToggle or AfterMove updates the tracker and adds those same stored
 * changes to the attribute counts, so each must follow the sum call of that same proposal. Value
 * reads a term's current value from the tracker's histograms or from those running counts.
 */
#include "stats/NetworkTermModel.h"

#include "io/Errors.h"
#include "stats/DegreeTerms.h"
#include "stats/SharedPartnerTerms.h"

namespace vellamy {
namespace {

// The histogram index a counting term reads: zero for Isolates, the degree-zero count; the term's
// integer argument otherwise; and -1 when the argument holds no integer.
std::int32_t CountArgument(const TermId& term) {
    if (term.Family == TermId::Kind::Isolates) return 0;
    const auto* value = std::get_if<std::int32_t>(&term.Argument);
    return value ? *value : -1;
}

// Which shared-partner histograms the tracker must keep for a term: dyadwise for the dsp terms,
// edgewise for the esp terms, none for the rest.
TrackedPartners PartnersOf(const TermId& term) {
    switch (term.Family) {
        case TermId::Kind::Gwdsp:
        case TermId::Kind::Dsp: return TrackedPartners::Dyads;
        case TermId::Kind::Gwesp:
        case TermId::Kind::Esp: return TrackedPartners::Ties;
        default: return TrackedPartners::None;
    }
}

}  // namespace

void NetworkTermModel::Add(const TermId& term, double coefficient, std::int32_t nodeCount) {
    VELLAMY_CHECK(!SamplerWeighs(term), "a parameter-file term among the terms by ergm's names");
    terms_.push_back(term);
    coefficients_.push_back(coefficient);
    weights_.push_back(TermWeights(term, nodeCount));
    changes_.push_back(0);
    mixCounts_.push_back(0);
    // partners_ keeps the largest need of any term added so far, by the order of TrackedPartners.
    // Clearing started_ makes Start required again, because the tracker and mixCounts_ do not yet
    // cover the new term.
    partners_ = std::max(partners_, PartnersOf(term));
    started_ = false;
}

void NetworkTermModel::Start(const TStaticSocioNet& net) {
    // Kinds from Nodematch on are taken as attribute terms, here, in KeepMixCounts and in Value's
    // default case, and their row must lie in 1..AttributeCount.
    for (const TermId& term : terms_)
        if (term.Family >= TermId::Kind::Nodematch)
            VELLAMY_CHECK(term.Row >= 1 && term.Row <= net.AttributeCount, "an attribute term of a row the network lacks");
    tracker_.Start(net, partners_);
    for (std::size_t t = 0; t < terms_.size(); ++t)
        if (terms_[t].Family >= TermId::Kind::Nodematch) mixCounts_[t] = CountTerms(net, {&terms_[t], 1})[0].Count;
    started_ = true;
}

long double NetworkTermModel::ToggleSum(const TStaticSocioNet& net, NodeId i, NodeId j) {
    VELLAMY_CHECK(started_, "a step of terms by ergm's names before their start");
    long double sum = 0;
    for (std::size_t t = 0; t < terms_.size(); ++t) {
        // changes_ keeps this proposal's change of each term, both for Changes() and for
        // KeepMixCounts once the proposal is accepted.
        changes_[t] = NetworkToggleChange(terms_[t], net, tracker_.Partners(), WeightsOf(t), i, j);
        sum += static_cast<long double>(changes_[t]) * coefficients_[t];
    }
    return sum;
}

long double NetworkTermModel::MoveSum(const TStaticSocioNet& net, NodeId a, NodeId b, NodeId c, NodeId d) {
    VELLAMY_CHECK(started_, "a step of terms by ergm's names before their start");
    long double sum = 0;
    for (std::size_t t = 0; t < terms_.size(); ++t) {
        changes_[t] = NetworkMoveChange(terms_[t], net, tracker_.Partners(), WeightsOf(t), a, b, c, d);
        sum += static_cast<long double>(changes_[t]) * coefficients_[t];
    }
    return sum;
}

const GeometricWeights* NetworkTermModel::WeightsOf(std::size_t t) const {
    return weights_[t] ? &*weights_[t] : nullptr;
}

void NetworkTermModel::AfterToggle(const TStaticSocioNet& net, NodeId i, NodeId j) {
    tracker_.AfterToggle(net, i, j);
    KeepMixCounts();
}

void NetworkTermModel::AfterMove(const TStaticSocioNet& net, NodeId a, NodeId b, NodeId c, NodeId d) {
    tracker_.AfterMove(net, a, b, c, d);
    KeepMixCounts();
}

void NetworkTermModel::KeepMixCounts() {
    for (std::size_t t = 0; t < terms_.size(); ++t)
        if (terms_[t].Family >= TermId::Kind::Nodematch) mixCounts_[t] += static_cast<std::int64_t>(changes_[t]);
}

TermValue NetworkTermModel::Value(std::size_t t) const {
    const TermId& term = terms_[t];
    const auto at = [](const std::vector<std::int64_t>& h, std::int64_t k) { return SharedPartnerHistograms::At(h, k); };
    switch (term.Family) {
        // The geometrically weighted terms give zero in the first member and their weighted value
        // in the second; they rely on weights_[t] holding weights.
        case TermId::Kind::Gwesp: return {0, weights_[t]->GeometricSum(tracker_.EdgewiseCounts())};
        case TermId::Kind::Gwdsp: return {0, weights_[t]->GeometricSum(tracker_.DyadwiseCounts())};
        case TermId::Kind::Gwdegree: return {0, GwdegreeValue(tracker_.DegreeCounts(), *weights_[t])};
        case TermId::Kind::Altkstar: return {0, AltkstarValue(tracker_.DegreeCounts(), *weights_[t])};
        case TermId::Kind::Degree:
        case TermId::Kind::Isolates: return {at(tracker_.DegreeCounts(), CountArgument(term))};
        case TermId::Kind::Esp: return {at(tracker_.EdgewiseCounts(), CountArgument(term))};
        case TermId::Kind::Dsp: return {at(tracker_.DyadwiseCounts(), CountArgument(term))};
        default: return {mixCounts_[t]};
    }
}

}  // namespace vellamy

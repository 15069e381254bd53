#pragma once
// The statistic of every traced model term kept current through a chain from the changes the
// step computed for its acceptance: no recount after the start. What "STerms.txt" holds.
#include <cstdint>
#include <string>
#include <vector>

#include "sim/MetropolisSampler.h"
#include "stats/TermList.h"

namespace vellamy {

inline constexpr const char* kTermsFileName = "STerms.txt";

class TermTracker {
public:
    // The terms of the model whose parameter is not 0 and that act in its chain: under single
    // and tie/no-tie toggles the attribute two-star terms act only beside a star term and the
    // attribute triangle terms only beside a poly term (their changes are not computed, and
    // their parameters weigh nothing, otherwise).
    static std::vector<TermId> TracedTerms(const ModelTerms& model, ToggleType type);

    TermTracker(std::vector<TermId> terms, ToggleType type) : terms_(std::move(terms)), type_(type) {}

    // Counts the terms on the network in full; from then on every accepted step is reported.
    void Start(const TStaticSocioNet& net) { values_ = CountTerms(net, terms_); }
    // After an accepted step of the sampler: its changes, of the network before the step.
    void AfterStep(const MetropolisSampler& sampler);
    // Before a sample's line: the terms by ergm's names (the sampler's NetworkTerms, in their
    // order after the model's) from the histograms the chain keeps, so that each equals its
    // recount exactly.
    void TakeNamedValues(const NetworkTermModel& named);

    const std::vector<TermId>& Terms() const { return terms_; }
    const std::vector<TermValue>& Values() const { return values_; }

    // "sample", then the term names; and a sample's line: its number, then the values.
    std::string HeaderLine() const;
    std::string SampleLine(std::int32_t sample) const;

private:
    std::vector<TermId> terms_;
    ToggleType type_;
    std::vector<TermValue> values_;
};

}  // namespace vellamy

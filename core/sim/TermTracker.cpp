/*
 * Keeps a running value for each traced model term through a chain and formats them as lines of
 * "STerms.txt". TracedTerms selects the terms, Start counts them once in full, AfterStep adds each
 * accepted step's change, and TakeNamedValues overwrites the named terms before a sample's line.
 * HeaderLine and SampleLine write the terms in the same order, so the columns line up.
 */
#include "sim/TermTracker.h"

#include <algorithm>

#include "io/Errors.h"
#include "stats/AttributeTerms.h"

namespace vellamy {

std::vector<TermId> TermTracker::TracedTerms(const ModelTerms& model, ToggleType type) {
    std::vector<TermId> terms = NonZeroTerms(model);
    // Under double toggles every nonzero term is traced.
    if (type == ToggleType::Double) return terms;
    std::erase_if(terms, [&](const TermId& term) {
        if (term.Family != TermId::Kind::Attribute) return false;
        // Term is 1-based, hence the index Term - 1 into kAttributeTerms.
        const AttributeTerm::Family family = kAttributeTerms[static_cast<std::size_t>(term.Term - 1)].Kind;
        return (family == AttributeTerm::Family::TwoStar && model.MaxStar == 0) ||
               (family == AttributeTerm::Family::Triangle && model.MaxPoly == 0);
    });
    return terms;
}

void TermTracker::AfterStep(const MetropolisSampler& sampler) {
    const bool moved = type_ == ToggleType::Double;
    // Under double toggles the edge change is passed as 0, since a move leaves the tie count
    // unchanged.
    const std::int64_t edge = moved ? 0 : sampler.EdgeChange;
    for (std::size_t t = 0; t < terms_.size(); ++t)
        if (SamplerWeighs(terms_[t])) values_[t] += TermChange(terms_[t], sampler.Changes(), edge, moved);
}

void TermTracker::TakeNamedValues(const NetworkTermModel& named) {
    std::size_t next = 0;
    for (std::size_t t = 0; t < terms_.size(); ++t) {
        if (SamplerWeighs(terms_[t])) continue;
        // The named terms must appear in the same order as the non-weighed traced terms; any
        // mismatch fails the check.
        VELLAMY_CHECK(next < named.Terms().size() && named.Terms()[next] == terms_[t],
                      "a traced term the sampler does not weigh: " + TermName(terms_[t]));
        values_[t] = named.Value(next++);
    }
}

std::string TermTracker::HeaderLine() const {
    std::string line = "sample";
    for (const TermId& term : terms_) {
        line += ' ';
        line += TermName(term);
    }
    return line;
}

std::string TermTracker::SampleLine(std::int32_t sample) const {
    std::string line = std::to_string(sample);
    for (std::size_t t = 0; t < terms_.size(); ++t) {
        line += ' ';
        line += TermValueText(terms_[t], values_[t]);
    }
    return line;
}

}  // namespace vellamy

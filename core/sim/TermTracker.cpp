#include "sim/TermTracker.h"

#include <algorithm>

#include "stats/AttributeTerms.h"

namespace vellamy {

std::vector<TermId> TermTracker::TracedTerms(const ModelTerms& model, ToggleType type) {
    std::vector<TermId> terms = NonZeroTerms(model);
    if (type == ToggleType::Double) return terms;
    std::erase_if(terms, [&](const TermId& term) {
        if (term.Family != TermId::Kind::Attribute) return false;
        const AttributeTerm::Family family = kAttributeTerms[static_cast<std::size_t>(term.Term - 1)].Kind;
        return (family == AttributeTerm::Family::TwoStar && model.MaxStar == 0) ||
               (family == AttributeTerm::Family::Triangle && model.MaxPoly == 0);
    });
    return terms;
}

void TermTracker::AfterStep(const MetropolisSampler& sampler) {
    const ChangeKernel& changes = sampler.Changes();
    const bool moved = type_ == ToggleType::Double;
    std::int32_t row = 0;
    std::array<std::int64_t, kAttributeTermCount> rowChanges{};
    for (std::size_t t = 0; t < terms_.size(); ++t) {
        const TermId& term = terms_[t];
        const auto size = static_cast<std::size_t>(term.Size);
        switch (term.Family) {
            case TermId::Kind::Edge: values_[t] += moved ? 0 : sampler.EdgeChange; break;
            case TermId::Kind::Star:
                values_[t] += (moved ? changes.StarChangeDouble : changes.StarChange)[size];
                break;
            case TermId::Kind::Path:
                values_[t] += (moved ? changes.PathChangeDouble : changes.PathChange)[size];
                break;
            case TermId::Kind::Poly:
                values_[t] += (moved ? changes.PolyChangeDouble : changes.PolyChange)[size];
                break;
            case TermId::Kind::Attribute:
                // The terms of a row are consecutive: its ten changes once per row.
                if (term.Row != row) {
                    row = term.Row;
                    rowChanges = moved ? AttributeTermChangesDouble(changes, row) : AttributeTermChanges(changes, row);
                }
                values_[t] += rowChanges[static_cast<std::size_t>(term.Term - 1)];
                break;
        }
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
    for (std::int64_t value : values_) {
        line += ' ';
        line += std::to_string(value);
    }
    return line;
}

}  // namespace vellamy

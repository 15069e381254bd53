/*
 * Builds the maximum-likelihood model's term list with the edge term at index 0, and answers for
 * it through the term list: the sampler's parameters, each term's signed change after one toggle,
 * and each term's full count on a network. SamplerModel, Changes and Count all walk terms_ in the
 * same order, so position k of a parameter vector, a change row and a count vector always refer to
 * the same term.
 */
#include "fit/McmleModel.h"

#include <algorithm>

#include "io/Errors.h"

namespace vellamy {

McmleModel::McmleModel(std::vector<TermId> terms) : terms_(std::move(terms)) {
    // Erasing every default TermId and then inserting one at the front leaves exactly one edge
    // term, at index 0, whether the caller listed it once, listed it twice or left it out.
    std::erase(terms_, TermId{});
    terms_.insert(terms_.begin(), TermId{});
    // The sample's statistics are counts; a term of real values would need its differences as reals.
    for (const TermId& term : terms_)
        VELLAMY_CHECK(!HasRealValue(term), "a real-valued term in the maximum-likelihood model");
    names_ = TermNames(terms_);
}

bool McmleModel::Recounts() const {
    return std::any_of(terms_.begin(), terms_.end(), [](const TermId& term) {
        return (term.Family == TermId::Kind::Path || term.Family == TermId::Kind::Poly) && term.Size >= 4;
    });
}

ModelTerms McmleModel::SamplerModel(const std::vector<double>& theta, std::int32_t nodeCount,
                                    std::int32_t attributeCount) const {
    VELLAMY_CHECK(theta.size() == terms_.size(), "a parameter vector of another model");
    ModelTerms m;
    m.SizeFor(nodeCount, attributeCount);
    const auto n1 = static_cast<std::size_t>(nodeCount) + 1;
    // The per-size parameter arrays hold nodeCount + 1 zeros, so SwitchOnTerm can set any size
    // from 0 to nodeCount, and a size no term switches on contributes nothing.
    m.StarParams.assign(n1, 0.0);
    m.PathParams.assign(n1, 0.0);
    m.PolyParams.assign(n1, 0.0);
    m.NestedStarParams.assign(n1, 0.0);
    for (std::size_t k = 0; k < terms_.size(); ++k) SwitchOnTerm(m, terms_[k], theta[k]);
    return m;
}

void McmleModel::Changes(const ChangeKernel& kernel, std::int64_t edgeChange, std::int64_t* out) const {
    for (std::size_t k = 0; k < terms_.size(); ++k) out[k] = TermChange(terms_[k], kernel, edgeChange, false).Count;
}

std::vector<std::int64_t> McmleModel::Count(const TStaticSocioNet& net) const {
    std::vector<std::int64_t> counts;
    counts.reserve(terms_.size());
    for (const TermValue& value : CountTerms(net, terms_)) counts.push_back(value.Count);
    return counts;
}

}  // namespace vellamy

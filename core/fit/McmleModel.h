#pragma once
// The model a maximum-likelihood fit estimates: a list of terms (stats/TermList.h), the edge
// first, one parameter each in the list's order. A term's name, its change after a step and its
// full count all come from its entry in the term list.
#include <cstdint>
#include <string>
#include <vector>

#include "net/TStaticSocioNet.h"
#include "stats/ChangeKernel.h"
#include "stats/ModelTerms.h"
#include "stats/TermList.h"

namespace vellamy {

class McmleModel {
public:
    // The edge is the first parameter: put in front when the list lacks it. A term of an
    // attribute row needs that row in every network the model meets.
    explicit McmleModel(std::vector<TermId> terms);

    std::int32_t Size() const { return static_cast<std::int32_t>(terms_.size()); }
    const std::vector<TermId>& Terms() const { return terms_; }
    const std::vector<std::string>& Names() const { return names_; }
    // Whether a step recounts the paths and polys through its dyad (a size of 4 and more).
    bool Recounts() const;

    // The sampler's model for a network of `nodeCount` nodes and `attributeCount` attribute rows
    // at parameters theta (Size() of them): each term switched on with its parameter.
    ModelTerms SamplerModel(const std::vector<double>& theta, std::int32_t nodeCount,
                            std::int32_t attributeCount) const;

    // Each term's change in the latest single toggle of the sampler's kernel (signed: negative
    // for a removed tie). `edgeChange` is +1 for an addition, -1 for a removal.
    void Changes(const ChangeKernel& kernel, std::int64_t edgeChange, std::int64_t* out) const;

    // Each term's full count on the network: equal to the sum of the chain's changes, so
    // observed and sampled statistics agree exactly.
    std::vector<std::int64_t> Count(const TStaticSocioNet& net) const;

private:
    std::vector<TermId> terms_;
    std::vector<std::string> names_;
};

}  // namespace vellamy

#pragma once
// The model a maximum-likelihood fit estimates: the edge and the statistic columns of the
// pseudo-likelihood fit (LogRegLayout), one parameter each, in that order, or the edge and the
// columns chosen by name (`fit --terms`), in the order chosen. It maps a parameter vector onto
// the sampler's terms, a step's change statistics onto the columns, and counts a network's
// statistics in the same columns.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "logreg/LogRegFile.h"
#include "net/TStaticSocioNet.h"
#include "stats/ChangeKernel.h"
#include "stats/ModelTerms.h"

namespace vellamy {

class McmleModel {
public:
    // `columns` names the fitted columns among those of the stop sizes (none: the edge alone);
    // nullopt: all of them. A name that is no column is refused.
    McmleModel(const LogRegStops& stops, std::int32_t attributeCount,
               const std::optional<std::vector<std::string>>& columns = std::nullopt);

    // Parameters: "edge", then the LogReg count columns (or the chosen ones).
    std::int32_t Size() const { return static_cast<std::int32_t>(names_.size()); }
    const std::vector<std::string>& Names() const { return names_; }
    const LogRegLayout& Layout() const { return layout_; }

    // The sampler's terms for a network of `nodeCount` nodes at parameters theta (Size() of them): every column's
    // term switched on, so that the step computes every change the columns read (a column not
    // chosen at parameter 0).
    ModelTerms Terms(const std::vector<double>& theta, std::int32_t nodeCount) const;

    // The columns of the latest single toggle of the sampler's kernel (signed: negative for a
    // removed tie), the edge first. `edgeChange` is +1 for an addition, -1 for a removal.
    void Changes(const ChangeKernel& kernel, std::int64_t edgeChange, std::int64_t* out) const;

    // The statistics of a network, by adding its ties one by one to the empty network and
    // summing their changes: the same definition as the chain's, so observed and sampled
    // statistics agree exactly.
    std::vector<std::int64_t> Count(const TStaticSocioNet& net) const;

private:
    LogRegStops stops_;
    LogRegLayout layout_;
    std::vector<std::string> names_;
    // By column of the stop sizes, the edge first: its parameter's index, or -1 when not chosen.
    std::vector<std::int32_t> slot_;
};

}  // namespace vellamy

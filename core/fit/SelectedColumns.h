#pragma once
// The columns of a fit chosen by term (`mple --terms`): a source's rows with only the asked
// columns, in the order asked, and the stop sizes under which a network's rows hold them.
#include <span>
#include <string>
#include <vector>

#include "fit/DesignRows.h"
#include "logreg/LogRegFile.h"
#include "stats/TermList.h"

namespace vellamy {

// A --terms list (empty: none chosen), each attribute term's row checked against the
// attribute file's `attributeCount` rows (refused naming `attFile`).
std::vector<TermId> ParseChosenTerms(const std::string& list, std::int32_t attributeCount, const std::string& attFile);
// The same checks of terms already parsed.
void CheckChosenTerms(std::span<const TermId> terms, std::int32_t attributeCount, const std::string& attFile);

// Refuses, naming `fileName` when given, a term the sampler does not weigh (the terms by
// ergm's names): the maximum-likelihood fit and the goodness of fit sample the model.
void CheckSampledTerms(std::span<const TermId> terms, const std::string& fileName = {});

// The smallest stop sizes whose LogReg columns hold every structural term asked.
LogRegStops StopsForTerms(std::span<const TermId> terms);

// The terms other than the edge (the fit's intercept, always fitted): the fit's columns.
std::vector<TermId> ColumnTermsOf(std::span<const TermId> terms);

// The source column of each wanted term; a term that is none of `source` is refused, naming
// `fileName` and the columns it has.
std::vector<std::size_t> PickColumns(std::span<const TermId> source, std::span<const TermId> wanted,
                                     const std::string& fileName);

class SelectedColumns : public DesignRows {
public:
    // `source` are the terms of the source's columns; a wanted term that is none of them is
    // refused, naming `fileName` and the columns it has.
    SelectedColumns(DesignRows& source, std::span<const TermId> sourceTerms, std::span<const TermId> wanted,
                    const std::string& fileName);
    std::int32_t ColumnCount() const override { return static_cast<std::int32_t>(picked_.size()); }
    void ForEachRow(const Visit& visit, Progress& progress, bool report) override;
    bool RealColumns() const override { return source_.RealColumns(); }

private:
    DesignRows& source_;
    std::vector<std::size_t> picked_;  // source column of each column
    std::vector<double> values_;
};

}  // namespace vellamy

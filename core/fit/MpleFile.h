#pragma once
// "SMple.txt": the pseudo-likelihood fits of a batch of networks.
//   line 1:  the program's version, then the column names: the estimates (edge and the
//            statistic columns), their standard errors ("se:" + name), "deviance", "iterations"
//   then:    per network its number and those values, each in the default real form ("Nan"
//            for a column left out or a network not fitted), the iteration count an integer;
//            after it, a line "# network k: ..." for each warning of its fit
//   last:    three lines "mean", "sd" and "networks": over the networks whose fit converged, the
//            mean and the standard deviation (n - 1 in the denominator; "Nan" for fewer than
//            two) of every column, and how many networks entered each
#include <cstdint>
#include <string>
#include <vector>

#include "fit/LogisticFit.h"
#include "io/ProgramVersion.h"

namespace vellamy {

class TextWriter;

inline const std::string kMpleFileName = "SMple.txt";

// names: the statistic columns, without the edge.
void WriteMpleHeader(TextWriter& out, const std::vector<std::string>& names);
void WriteMpleNetwork(TextWriter& out, std::int64_t network, const NetworkFit& fit);
void WriteMpleSummary(TextWriter& out, const std::vector<NetworkFit>& fits);

// The three summary lines' values, by column (estimates, standard errors, deviance, iterations).
struct MpleSummary {
    std::vector<double> Mean, StandardDeviation;
    std::vector<std::int64_t> Networks;
};
MpleSummary SummariseFits(const std::vector<NetworkFit>& fits);
// The same of any rows of `width` columns (NaN values left out of their column).
MpleSummary SummariseRows(const std::vector<std::vector<double>>& rows, std::size_t width);
// The three lines "mean", "sd" and "networks"; an empty summary as `width` columns of "Nan" and 0.
void WriteSummaryLines(TextWriter& out, MpleSummary summary, std::size_t width);

}  // namespace vellamy

#pragma once
// "SFit.txt": the maximum-likelihood fits of a batch of networks.
//   line 1:  the program's version, then the column names: the estimates (edge and the
//            statistic columns, named as in "SMple.txt"), their standard errors ("se:" + name,
//            the Monte Carlo part included), the Monte Carlo part alone ("mcse:" + name),
//            "iterations" and "outcome"
//   then:    per network its number and those values, each in the default real form ("Nan"
//            for a network not fitted), the iterations an integer, and "converged",
//            "not converged" (the last estimates, after the most iterations) or "not fitted";
//            after it, a line "# network k: ..." for its reason not to be fitted and each warning
//   last:    "mean", "sd" and "networks" as in "SMple.txt": over the networks whose fit converged
#include <cstdint>
#include <string>
#include <vector>

#include "fit/FitSummary.h"
#include "fit/McmleFit.h"
#include "fit/MpleFile.h"

namespace vellamy {

class LineReader;
class TextWriter;

inline const std::string kFitFileName = "SFit.txt";

// names: every parameter, the edge first.
void WriteFitHeader(TextWriter& out, const std::vector<std::string>& names);
void WriteFitNetwork(TextWriter& out, std::int64_t network, const McmleFit& fit, std::size_t parameters);
// By the columns of a network's line: estimates, standard errors, Monte Carlo errors, iterations.
MpleSummary SummariseFits(const std::vector<McmleFit>& fits, std::size_t parameters);
void WriteFitSummary(TextWriter& out, const std::vector<McmleFit>& fits, std::size_t parameters);
// fits[i] is network i + 1; a network enters when its fit converged, and one left out says why
// (no estimate, or no convergence within its iterations).
BatchFitSummary SummariseFitBatch(const std::vector<McmleFit>& fits);

// A network's line read back: the parameters' names from the header, the edge first, and its
// estimates.
struct FitFileLine {
    std::vector<std::string> Names;
    std::vector<double> Estimates;
};
// The line of network `network`. Refused with the file and line: a header not of this layout, no
// line for the network, a network not fitted. A fit that did not converge is read, with a warning.
FitFileLine ReadFitFileLine(const std::string& path, const std::string& name, std::int32_t network,
                            std::vector<std::string>& warnings);
FitFileLine ReadFitFileLine(LineReader& in, std::int32_t network, std::vector<std::string>& warnings);

}  // namespace vellamy

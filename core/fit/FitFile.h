#pragma once
// "SFit.txt": the maximum-likelihood fits of a batch of networks.
//   line 1:  the program's version, then the column names: the estimates (edge and the
//            statistic columns, named as in "SMple.txt"), their standard errors ("se:" + name,
//            the Monte Carlo part included), the Monte Carlo part alone ("mcse:" + name),
//            "iterations" and "outcome"
//   then:    per network its number and those values, each in the default real form ("Nan"
//            for a network not fitted), the iterations an integer, and "converged",
//            "not converged" (the last estimates, after the most iterations) or "not fitted";
//            after it "# network k fitted to: F, attributes A" (the network file and the
//            attribute file as they were named, relative to the working folder), then a line
//            "# network k: ..." for its reason not to be fitted and each warning
//   last:    "mean", "sd" and "networks" as in "SMple.txt": over the networks whose fit converged
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fit/FitSummary.h"
#include "fit/McmleFit.h"
#include "fit/MpleFile.h"
#include "stats/TermList.h"

namespace vellamy {

class LineReader;
class TextWriter;

inline const std::string kFitFileName = "SFit.txt";

// names: every parameter, the edge first.
void WriteFitHeader(TextWriter& out, const std::vector<std::string>& names);
// The files a network was fitted to, as the user named them.
struct FittedFiles {
    std::string Network, Attributes;
};
void WriteFitNetwork(TextWriter& out, std::int64_t network, const McmleFit& fit, std::size_t parameters,
                     const FittedFiles& files);
// By the columns of a network's line: estimates, standard errors, Monte Carlo errors, iterations.
MpleSummary SummariseFits(const std::vector<McmleFit>& fits, std::size_t parameters);
void WriteFitSummary(TextWriter& out, const std::vector<McmleFit>& fits, std::size_t parameters);
// fits[i] is network i + 1; a network enters when its fit converged, and one left out says why
// (no estimate, or no convergence within its iterations).
BatchFitSummary SummariseFitBatch(const std::vector<McmleFit>& fits);

// A network's line read back: the parameters' terms from the header, the edge first, its
// estimates, and the files it was fitted to (none in a file written before they were recorded).
struct FitFileLine {
    std::vector<TermId> Terms;
    std::vector<double> Estimates;
    std::optional<FittedFiles> Files;
};
// The line of network `network`. Refused with the file and line: a header not of this layout or
// naming no term, no line for the network, a network not fitted. A fit that did not converge is
// read, with a warning.
FitFileLine ReadFitFileLine(const std::string& path, const std::string& name, std::int32_t network,
                            std::vector<std::string>& warnings);
FitFileLine ReadFitFileLine(LineReader& in, std::int32_t network, std::vector<std::string>& warnings);

}  // namespace vellamy

#pragma once
// "STerms.txt" read back as series over the samples, beside those of "SStats.evn": the chain
// diagnostics and the traces of every model term.
#include <string>

#include "results/StatsSeries.h"

namespace vellamy {

// The header names the columns ("sample", then the terms); each line holds a sample number and
// one integer per term. A line of another length, a value that is no integer, or a file without
// its header is refused naming the file and the line. Blank lines are skipped.
StatsSeries ReadTermsFile(const std::string& path, const std::string& displayName);
StatsSeries ParseTermsText(const std::string& text, const std::string& displayName);

// The series of `more` after those of `into`; both must hold the same number of samples.
void AppendSeries(StatsSeries& into, const StatsSeries& more);

}  // namespace vellamy

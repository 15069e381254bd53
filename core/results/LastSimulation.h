#pragma once
// Which lines of a statistics file the last simulation appended. Runs with other spacings or
// burn-ins append to one "SStats.evn", and read as one chain they look like one run: "SDiag.txt",
// written anew by every simulation that completes, names the lines it diagnosed and its chains.
#include <cstdint>
#include <optional>
#include <string>

#include "results/StatsSeries.h"

namespace vellamy {

struct SimulationLines {
    std::int64_t First = 0, Last = 0;  // file lines of the run's first and last samples
    std::int32_t Chains = 1;
};

// The lines of `statsFileName` the diagnostics text `diagnostics` (the content of "SDiag.txt")
// was made of; nothing when it names another file or no lines.
std::optional<SimulationLines> DiagnosedLines(const std::string& diagnostics, const std::string& statsFileName);

// The statistics lines first..last of `path`, every one of one layout, as ReadStatsFromLine
// reads them; a file now shorter than `last` lines is refused (it was replaced since).
StatsSeries ReadStatsLines(const std::string& path, const std::string& displayName, std::int64_t first,
                           std::int64_t last);

}  // namespace vellamy

#pragma once
// The statistics line of "SStats.evn", without its CR LF:
//   edge count, " /", the star counts of sizes 2..starStop each with a blank after it, "/ ",
//   the path counts of sizes 3..pathStop, "/ ", the poly counts of sizes 3..polyStop.
// With every stop size 0: "E // / ".
#include <string>

#include "stats/FullCount.h"

namespace vellamy {

// A size beyond the count arrays (a stop size above the node count) is written as 0.
std::string FormatStatisticsLine(const NetworkCounts& counts, const StopSizes& stops);

// The same counts with their names, for reading rather than for a file:
// "ties 9 | star2 15 star3 4 | path3 20 | poly3 2" (a family without sizes is left out).
std::string LabelledStatistics(const NetworkCounts& counts, const StopSizes& stops);

}  // namespace vellamy

#include "stats/StatisticsLine.h"

#include "net/TStaticSocioNet.h"

namespace vellamy {
namespace {

void AppendCounts(std::string& line, const std::vector<std::int64_t>& counts, int from, int stop) {
    for (int s = from; s <= stop; ++s) {
        line += std::to_string(s < static_cast<int>(counts.size()) ? counts[s] : 0);
        line += ' ';
    }
}

}  // namespace

std::string FormatStatisticsLine(const TStaticSocioNet& net, int starStop, int pathStop, int polyStop) {
    std::string line = std::to_string(net.EdgeCount) + " /";
    AppendCounts(line, net.StarCounts, 2, starStop);
    line += "/ ";
    AppendCounts(line, net.PathCounts, 3, pathStop);
    line += "/ ";
    AppendCounts(line, net.PolyCounts, 3, polyStop);
    return line;
}

}  // namespace vellamy

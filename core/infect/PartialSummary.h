#pragma once
// The partial summary "pwmeta." + A + "-" + B + ".txt" that an infection batch run on networks
// A..B alone writes in place of "pwmeta.txt": per network its exact sums, so that joining the
// partial summaries of every network gives "pwmeta.txt" byte for byte as a whole run writes it.
//
// Layout, CR LF line ends:
//     Partial summary of networks A-B of K, M runs each
//     k infected meanDistance distanceVariance        (one line per network k = A..B)
// the three sums over the network's runs (NetworkSums) in hexadecimal floating point
// ("0x1.8p+3"), which reads back to the same double.
#include <cstdint>
#include <string>
#include <vector>

#include "infect/DistanceFiles.h"

namespace vellamy {

class TextWriter;

struct PartialSummary {
    std::int64_t First = 1, Last = 0;  // the networks it holds
    std::int64_t NetCount = 0;         // of the whole batch
    std::int32_t Runs = 0;             // per network
    std::vector<NetworkSums> Sums;     // networks First..Last
};

// "pwmeta.3-5.txt".
std::string PartialSummaryName(std::int64_t first, std::int64_t last);

void WritePartialSummaryHeader(TextWriter& file, std::int64_t first, std::int64_t last, std::int64_t netCount,
                               std::int32_t runs);
void WritePartialSummaryLine(TextWriter& file, std::int64_t network, const NetworkSums& sums);

// Reads one, refusing a file that is not one, that lacks networks (its run did not finish)
// or holds other numbers than its header names; errors name the file and line.
PartialSummary ReadPartialSummary(const std::string& path, const std::string& displayName);

}  // namespace vellamy

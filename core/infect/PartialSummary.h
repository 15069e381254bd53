#pragma once
// The partial summary "pwmeta." + A + "-" + B + ".txt" that an infection batch run on networks
// A..B alone writes in place of "pwmeta.txt": per network its exact sums, so that joining the
// partial summaries of every network gives "pwmeta.txt" byte for byte as a whole run writes it.
//
// Layout, CR LF line ends:
//     Partial summary of networks A-B of K, M runs each, seed S, settings D
//     k infected meanDistance distanceVariance        (one line per network k = A..B)
// the three sums over the network's runs (NetworkSums) in hexadecimal floating point
// ("0x1.8p+3"), which reads back to the same double; S is the batch's seed and D a digest of
// its parameter files and stem, so that only parts of one batch are joined. (Parts written
// before the seed was recorded end their header at "runs each".)
#include <cstdint>
#include <optional>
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
    std::optional<std::uint64_t> Seed;  // empty in a part written before it was recorded
    std::string Settings;               // the digest; empty likewise
};

// The digest of a batch's settings: its parameter files' bytes and its stem, 16 hex digits.
std::string SettingsDigest(const std::vector<std::string>& paths, const std::string& stem);

// "pwmeta.3-5.txt".
std::string PartialSummaryName(std::int64_t first, std::int64_t last);
// Whether `name` is such a name, and its networks.
bool ParsePartialSummaryName(const std::string& name, std::int64_t& first, std::int64_t& last);

void WritePartialSummaryHeader(TextWriter& file, std::int64_t first, std::int64_t last, std::int64_t netCount,
                               std::int32_t runs, std::uint64_t seed, const std::string& settings);
void WritePartialSummaryLine(TextWriter& file, std::int64_t network, const NetworkSums& sums);

// Reads one, refusing a file that is not one, that lacks networks (its run did not finish),
// holds other numbers than its header names, or sums that are negative or not finite; errors
// name the file and line.
PartialSummary ReadPartialSummary(const std::string& path, const std::string& displayName);

}  // namespace vellamy

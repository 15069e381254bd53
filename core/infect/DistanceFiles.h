#pragma once
// The infection batch's outputs: per network k the distance file "PWDist" + k + ".txt", one
// line per run, and the summary "pwmeta.txt", one line per network, then the mean and the
// variance of those lines across the networks.
#include <cstdint>
#include <span>
#include <string>

namespace vellamy {

class TextWriter;

inline constexpr const char* kSummaryFileName = "pwmeta.txt";

// "PWDist" + network + ".txt".
std::string DistanceFileName(std::int32_t network);

// A run's line: the mean and the sample variance of its pairwise distances (2 decimals,
// width 5), then the number of pairs at each distance 0..largest.
void WriteDistanceLine(TextWriter& file, long double meanDistance, long double distanceVariance,
                       std::span<const std::int64_t> distanceCounts);

// A network's line: the averages over its runs of the infected count (0 decimals), the mean
// distance and the distance variance (2 decimals), each in width 5.
void WriteNetworkLine(TextWriter& summary, long double meanInfected, long double meanDistance,
                      long double meanVariance);

// The closing block: an empty line, then one line for each series of network averages (the
// infected count, the mean distance, the distance variance, network 1 first): its mean and
// its sample variance (2 decimals, width 6), so "Nan" for a single network.
void WriteSummaryBlock(TextWriter& summary, std::span<const long double> netMeanInfected,
                       std::span<const long double> netMeanDistance, std::span<const long double> netMeanVariance);

}  // namespace vellamy

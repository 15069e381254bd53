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

inline constexpr const char* kDistanceFileStem = "PWDist";
// kDistanceFileStem + network + ".txt".
std::string DistanceFileName(std::int32_t network);

// The sums over the runs of one network, run 1 first, from which its summary line comes:
// what a partial summary keeps so that joining partial summaries gives a whole run's bytes.
struct NetworkSums {
    double Infected = 0, MeanDistance = 0, DistanceVariance = 0;
    void AddRun(std::int32_t infected, long double meanDistance, long double distanceVariance) {
        Infected += infected;
        MeanDistance += static_cast<double>(meanDistance);
        DistanceVariance += static_cast<double>(distanceVariance);
    }
};

// A network's averages over its `runs` runs: the values of its summary line.
struct NetworkAverages {
    long double Infected = 0, MeanDistance = 0, MeanVariance = 0;
};
NetworkAverages AveragesOf(const NetworkSums& sums, std::int32_t runs);

// A run's line without its line end: the mean and the sample variance of its pairwise
// distances (2 decimals, width 5), then the number of pairs at each distance 0..largest.
std::string FormatDistanceLine(long double meanDistance, long double distanceVariance,
                               std::span<const std::int64_t> distanceCounts);

// A run's line: the mean and the sample variance of its pairwise distances (2 decimals,
// width 5), then the number of pairs at each distance 0..largest.
void WriteDistanceLine(TextWriter& file, long double meanDistance, long double distanceVariance,
                       std::span<const std::int64_t> distanceCounts);

// A network's line: the averages over its runs of the infected count (0 decimals), the mean
// distance and the distance variance (2 decimals), each in width 5.
void WriteNetworkLine(TextWriter& summary, long double meanInfected, long double meanDistance,
                      long double meanVariance);
void WriteNetworkLine(TextWriter& summary, const NetworkAverages& averages);

// The closing block: an empty line, then one line for each series of network averages (the
// infected count, the mean distance, the distance variance, network 1 first): its mean and
// its sample variance (2 decimals, width 6), so "Nan" for a single network.
void WriteSummaryBlock(TextWriter& summary, std::span<const long double> netMeanInfected,
                       std::span<const long double> netMeanDistance, std::span<const long double> netMeanVariance);
void WriteSummaryBlock(TextWriter& summary, std::span<const NetworkAverages> networks);

}  // namespace vellamy

/*
 * Formats the infection batch's text: a line per run with distance statistics and counts, a line
 * per network with averages over its runs, and a closing block. A network's NetworkSums pass
 * through AveragesOf into WriteNetworkLine. WriteSummaryBlock gathers the averages of all networks
 * into three series and writes, for each, its mean and sample variance. Every width and decimal
 * count is fixed here, so partial and whole runs give the same bytes.
 */
#include "infect/DistanceFiles.h"

#include <vector>

#include "io/NumberFormat.h"
#include "io/TextWriter.h"
#include "io/WorkingFolder.h"

namespace vellamy {
namespace {

// Two passes: the mean first, then squared deviations from it. Values 2 and 4 give mean 3, squares
// 2, variance 2/1 = 2, written as "  3.00   2.00".
void WriteSummaryLine(TextWriter& file, std::span<const long double> x) {
    const std::size_t K = x.size();
    long double sum = 0;
    for (long double value : x) sum += value;
    const long double mean = sum / static_cast<long double>(K);
    long double squares = 0;
    for (long double value : x) squares += (value - mean) * (value - mean);
    // 0/0, a NaN, for one network: written as such.
    const long double variance = squares / static_cast<long double>(K - 1);
    file.Fixed(static_cast<double>(mean), 6, 2).Text(" ").Fixed(static_cast<double>(variance), 6, 2);
    file.EndLine();
}

}  // namespace

std::string DistanceFileName(std::int32_t network) { return BatchFileName(kDistanceFileStem, network); }

// sums.Infected / runs is computed in double before widening. The distance sums, kept in double by
// NetworkSums, are widened before their division.
NetworkAverages AveragesOf(const NetworkSums& sums, std::int32_t runs) {
    // The infected count is averaged in double, the distances in extended precision.
    return {sums.Infected / runs, static_cast<long double>(sums.MeanDistance) / runs,
            static_cast<long double>(sums.DistanceVariance) / runs};
}

std::string FormatDistanceLine(long double meanDistance, long double distanceVariance,
                               std::span<const std::int64_t> distanceCounts) {
    // Mean and variance in width 5 with 2 decimals; the counts follow as plain integers, one space
    // apart.
    std::string line = FormatFixed(static_cast<double>(meanDistance), 5, 2);
    line += ' ';
    line += FormatFixed(static_cast<double>(distanceVariance), 5, 2);
    for (std::int64_t count : distanceCounts) {
        line += ' ';
        line += std::to_string(count);
    }
    return line;
}

void WriteDistanceLine(TextWriter& file, long double meanDistance, long double distanceVariance,
                       std::span<const std::int64_t> distanceCounts) {
    // Built from FormatDistanceLine, so the text and the file line agree byte for byte.
    file.Text(FormatDistanceLine(meanDistance, distanceVariance, distanceCounts));
    file.EndLine();
}

void WriteNetworkLine(TextWriter& summary, long double meanInfected, long double meanDistance,
                      long double meanVariance) {
    // The infected average is rounded to a whole number, still in width 5.
    summary.Fixed(static_cast<double>(meanInfected), 5, 0).Text(" ");
    summary.Fixed(static_cast<double>(meanDistance), 5, 2).Text(" ");
    summary.Fixed(static_cast<double>(meanVariance), 5, 2);
    summary.EndLine();
}

void WriteNetworkLine(TextWriter& summary, const NetworkAverages& averages) {
    WriteNetworkLine(summary, averages.Infected, averages.MeanDistance, averages.MeanVariance);
}

// The three series keep the order of `networks`.
void WriteSummaryBlock(TextWriter& summary, std::span<const NetworkAverages> networks) {
    std::vector<long double> infected, distance, variance;
    for (const NetworkAverages& network : networks) {
        infected.push_back(network.Infected);
        distance.push_back(network.MeanDistance);
        variance.push_back(network.MeanVariance);
    }
    WriteSummaryBlock(summary, infected, distance, variance);
}

void WriteSummaryBlock(TextWriter& summary, std::span<const long double> netMeanInfected,
                       std::span<const long double> netMeanDistance, std::span<const long double> netMeanVariance) {
    summary.EndLine();
    WriteSummaryLine(summary, netMeanInfected);
    WriteSummaryLine(summary, netMeanDistance);
    WriteSummaryLine(summary, netMeanVariance);
}

}  // namespace vellamy

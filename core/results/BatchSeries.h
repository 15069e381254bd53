#pragma once
// The series behind the plots of the infection batch and of a CNet file, and the histogram of
// a statistic's samples.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "cnet/CNetFile.h"

namespace vellamy {

// Bins of equal whole-number width over the samples' range: width 1 (one bin per value) when
// the range holds at most `maxBins` values, else the smallest whole width that needs no more.
struct Histogram {
    std::vector<double> Lower;          // bin b holds the values in [Lower[b], Lower[b] + Width)
    double Width = 1;
    std::vector<std::int64_t> Counts;
};
Histogram MakeHistogram(std::span<const double> values, std::int32_t maxBins = 30);

struct DistanceRun {
    std::string File;           // the distance file, as named
    std::int32_t Run = 0;       // its line: the run of that network
    std::int64_t Infected = 0;  // from the run's pairs: n(n - 1) / 2 of them for n infected nodes
};

struct DistanceSeries {
    std::vector<std::int64_t> PairCounts;  // pairs at each distance 0..largest, over every run
    std::vector<DistanceRun> Runs;         // in file order, then run order
};

// A distance file's line lists the number of pairs at each distance; their sum is n(n - 1) / 2
// for the n infected nodes of the run (all of whom are sampled), so the infected count is the
// n that gives it (a run whose pairs sum to 0 had its index case alone). A line whose counts
// are not that sum for any n, or are no counts, is refused with the file and the line.
void AddDistanceFile(DistanceSeries& series, const std::string& path, const std::string& displayName);
// One run's pair counts, as line `line` of `file` holds them (the same checks).
void AddDistanceRun(DistanceSeries& series, const std::string& file, std::int32_t run,
                    std::span<const std::int64_t> counts, std::int64_t line);
// Once every run is added: the histogram ends at the largest distance with a pair.
void EndDistanceSeries(DistanceSeries& series);
DistanceSeries ReadDistanceFiles(std::span<const std::string> paths, std::span<const std::string> displayNames);

// The number of ties in each period of a CNet file: Ties[p] throughout
// [PeriodTimes[p], PeriodTimes[p + 1]], a tie counting where start <= PeriodTimes[p] and
// end >= PeriodTimes[p + 1].
struct TieCountSeries {
    std::vector<double> PeriodTimes;  // the boundaries, 0 to the end time
    std::vector<std::int64_t> Ties;   // one per period
};
TieCountSeries TiesOverTime(const CNetContents& contents);
// Any node numbers up to the largest network's.
TieCountSeries ReadTiesOverTime(const std::string& path, const std::string& displayName);

}  // namespace vellamy

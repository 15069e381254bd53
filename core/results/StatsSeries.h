#pragma once
// The statistics of "SStats.evn" as series over the samples: what the traces, the histograms
// and the chain diagnostics are made of.
#include <cstdint>
#include <string>
#include <vector>

namespace vellamy {

struct StatsSeries {
    std::vector<std::string> Names;          // "ties", then "star2".., "path3".., "poly3"..
    std::vector<std::vector<double>> Values;  // per statistic, one value per sample
    std::int64_t FirstLine = 0;              // file line of the first sample (0: no sample)
    std::int64_t LastLine = 0;               // file line of the last sample
    std::size_t SampleCount() const { return Values.empty() ? 0 : Values.front().size(); }
};

// Where the lines a run is about to append begin: after the file's last line end, 0 when
// there is no file.
std::uint64_t AppendOffset(const std::string& path);

// The statistics lines from byte `offset` on (the lines a run appended), or from line
// `firstLine` on. Blank lines are skipped. Every line must have the layout of the first: a
// line of another layout (another run's stop sizes) or a value that is no count is refused,
// naming the file and the line.
StatsSeries ReadStatsFromOffset(const std::string& path, const std::string& displayName, std::uint64_t offset);
StatsSeries ReadStatsFromLine(const std::string& path, const std::string& displayName, std::int64_t firstLine);
StatsSeries ParseStatsLines(const std::string& text, const std::string& displayName, std::int64_t firstLineNumber);

// Samples s..s+count-1 of every statistic, in the same names.
StatsSeries SliceSamples(const StatsSeries& series, std::size_t first, std::size_t count);

}  // namespace vellamy

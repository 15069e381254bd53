/*
 * Builds the series behind the batch plots: a histogram of samples in bins of whole-number width,
 * pair counts by distance summed over the runs of distance files, and the number of ties in each
 * period of a CNet file. Each line of a distance file is one run. AddDistanceFile passes each line
 * to AddDistanceRun, which recovers the run's infected count from its pair total and adds its
 * counts into the shared DistanceSeries. EndDistanceSeries must run once after the last run to
 * trim the trailing empty distances. Tie counts come from a difference array over the period
 * boundaries, summed once at the end.
 */
#include "results/BatchSeries.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "io/Errors.h"
#include "io/NumberFormat.h"
#include "io/LineReader.h"
#include "io/TextReader.h"
#include "net/TStaticSocioNet.h"

namespace vellamy {
namespace {

// The infected count whose pairs number `pairs`, or -1 when there is none.
std::int64_t InfectedFromPairs(std::int64_t pairs) {
    // Both 0 and 1 nodes give zero pairs, so a zero total is read as the index case alone.
    if (pairs == 0) return 1;
    // Solves n(n - 1) / 2 = pairs with the quadratic formula and rounds the root. The loop then
    // tests the neighbours, so a root that rounding moved by one is still found. For pairs = 6,
    // sqrt(49) = 7 gives n = 4 and 4 * 3 / 2 = 6. For pairs = 5, the root 3.70 rounds to 4, and
    // none of 3, 6 or 10 matches, so the result is -1.
    auto n = static_cast<std::int64_t>(std::llround((1 + std::sqrt(1 + 8.0L * pairs)) / 2));
    for (std::int64_t candidate : {n - 1, n, n + 1})
        if (candidate > 1 && candidate * (candidate - 1) / 2 == pairs) return candidate;
    return -1;
}

}  // namespace

Histogram MakeHistogram(std::span<const double> values, std::int32_t maxBins) {
    Histogram histogram;
    // No samples, or fewer than one bin, give empty vectors with Width left at 1.
    if (values.empty() || maxBins < 1) return histogram;
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    // The range is taken in whole numbers, from the floor of the smallest sample to the floor of
    // the largest, inclusive. Samples 2.3 to 9.8 give first = 2 and span = 8.
    const double first = std::floor(*low), span = std::floor(*high) - first + 1;
    // A span of 8 with 30 bins gives width 1 and 8 bins. A span of 100 gives width ceil(100 / 30)
    // = 4 and ceil(100 / 4) = 25 bins.
    histogram.Width = std::max(1.0, std::ceil(span / maxBins));
    const auto bins = static_cast<std::size_t>(std::ceil(span / histogram.Width));
    histogram.Counts.assign(bins, 0);
    for (std::size_t b = 0; b < bins; ++b) histogram.Lower.push_back(first + static_cast<double>(b) * histogram.Width);
    for (double value : values) {
        // With first = 2 and width 4, the sample 9.8 gives floor(7.8 / 4) = 1.
        auto b = static_cast<std::size_t>(std::floor((value - first) / histogram.Width));
        // The clamp keeps an index that rounding pushes past the end inside the last bin.
        ++histogram.Counts[std::min(b, bins - 1)];
    }
    return histogram;
}

void AddDistanceFile(DistanceSeries& series, const std::string& path, const std::string& displayName) {
    LineReader in(path, displayName);
    std::string line;
    std::int32_t run = 0;
    while (in.Next(line)) {
        // Blank lines are skipped without advancing `run`, so runs are numbered by non-blank lines
        // while errors name the line in the file.
        const int number = static_cast<int>(in.Line());
        std::istringstream words(line);
        std::string mean, variance, word;
        if (!(words >> mean)) continue;  // a blank line
        // A line needs at least two words before its counts; a line with only one word is refused.
        if (!(words >> variance)) throw FileError(106, displayName, number);
        std::vector<std::int64_t> counts;
        std::int64_t pairs = 0;
        while (words >> word) {
            std::int64_t count = 0;
            const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), count);
            // Each count must be a whole non-negative integer word. The running total may not pass
            // 2^53, the range where every integer is exact as a double. The bound is written as a
            // subtraction so the test itself cannot overflow.
            if (error != std::errc() || end != word.data() + word.size() || count < 0 ||
                count > (std::int64_t{1} << 53) - pairs)
                throw FileError(106, displayName, number);
            counts.push_back(count);
            pairs += count;
        }
        AddDistanceRun(series, displayName, ++run, counts, number);
    }
}

void AddDistanceRun(DistanceSeries& series, const std::string& file, std::int32_t run,
                    std::span<const std::int64_t> counts, std::int64_t line) {
    // The total is recomputed here because this function can also be called directly with counts
    // from elsewhere.
    std::int64_t pairs = 0;
    for (std::int64_t count : counts) pairs += count;
    const std::int64_t infected = InfectedFromPairs(pairs);
    if (infected < 0)
        throw InputError("The pair counts add up to " + std::to_string(pairs) +
                             ", which is n(n - 1) / 2 for no infected count n",
                         file, line);
    // A run with more distances extends the series with zeros. A shorter run leaves the longer
    // tail as it was.
    if (counts.size() > series.PairCounts.size()) series.PairCounts.resize(counts.size(), 0);
    for (std::size_t d = 0; d < counts.size(); ++d) {
        // The overflow test comes before the addition, so the sum never wraps.
        if (series.PairCounts[d] > std::numeric_limits<std::int64_t>::max() - counts[d])
            throw InputError("The pair counts of the batch exceed the largest count", file, line);
        series.PairCounts[d] += counts[d];
    }
    series.Runs.push_back({file, run, infected});
}

void EndDistanceSeries(DistanceSeries& series) {
    // The largest distance with a pair ends the histogram.
    while (series.PairCounts.size() > 1 && series.PairCounts.back() == 0) series.PairCounts.pop_back();
}

DistanceSeries ReadDistanceFiles(std::span<const std::string> paths, std::span<const std::string> displayNames) {
    DistanceSeries series;
    for (std::size_t f = 0; f < paths.size(); ++f)
        AddDistanceFile(series, paths[f], f < displayNames.size() ? displayNames[f] : paths[f]);
    EndDistanceSeries(series);
    return series;
}

TieCountSeries TiesOverTime(const CNetContents& contents) {
    TieCountSeries series;
    series.PeriodTimes = contents.PeriodTimes;
    // Fewer than two boundaries give no period at all.
    const std::size_t periods = series.PeriodTimes.size() < 2 ? 0 : series.PeriodTimes.size() - 1;
    // This is a difference array with one spare slot for the decrement at the last boundary.
    std::vector<std::int64_t> change(periods + 1, 0);
    const auto& t = series.PeriodTimes;
    for (const TieRecord& record : contents.Records) {
        // Periods p with t[p] >= start and t[p + 1] <= end.
        const auto from = static_cast<std::size_t>(std::lower_bound(t.begin(), t.end(), record.TieStart) - t.begin());
        const auto upTo = static_cast<std::size_t>(std::upper_bound(t.begin(), t.end(), record.TieEnd) - t.begin());
        if (upTo < 2 || from + 1 >= upTo) continue;  // no whole period
        ++change[from];
        --change[upTo - 1];
    }
    std::int64_t ties = 0;
    // Running sums of the changes give the number of ties open in each period.
    for (std::size_t p = 0; p < periods; ++p) series.Ties.push_back(ties += change[p]);
    return series;
}

TieCountSeries ReadTiesOverTime(const std::string& path, const std::string& displayName) {
    // kMaxNodeCount allows any node number up to the largest network's.
    return TiesOverTime(ReadCNetFile(path, displayName, kMaxNodeCount));
}

}  // namespace vellamy

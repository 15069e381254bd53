/*
 * Checks the batch results. Histograms use one bin per value or the smallest whole width that fits
 * the bin limit. Distance files give per-run infected counts, and malformed lines fail with their
 * file and line. Tie counts per period match whether taken from contents or from a file written by
 * the CNet writer.
 */
#include "results/BatchSeries.h"

#include <gtest/gtest.h>

#include "io/Errors.h"
#include "io/TextWriter.h"
#include "support/TempFolder.h"

namespace vellamy {
namespace {

using testing::CrLf;

TEST(BatchSeries, HistogramsTakeOneBinPerValueOrTheSmallestWholeWidth) {
    const std::vector<double> few{3, 5, 5, 4, 7};
    // Values 3 to 7 fit in 30 bins at width 1: five bins, with 6 empty.
    const Histogram h = MakeHistogram(few, 30);
    EXPECT_EQ(h.Width, 1);
    EXPECT_EQ(h.Lower, (std::vector<double>{3, 4, 5, 6, 7}));
    EXPECT_EQ(h.Counts, (std::vector<std::int64_t>{1, 1, 2, 0, 1}));
    // 0..99 in at most 30 bins: width 4, 25 bins, the last holding 96..99.
    std::vector<double> many;
    for (int v = 0; v < 100; ++v) many.push_back(v);
    // 100 values in at most 30 bins need width 4, since 3 would take 34 bins.
    const Histogram w = MakeHistogram(many, 30);
    EXPECT_EQ(w.Width, 4);
    ASSERT_EQ(w.Counts.size(), 25u);
    EXPECT_EQ(w.Lower.back(), 96);
    for (auto count : w.Counts) EXPECT_EQ(count, 4);
    // Empty input gives no bins.
    EXPECT_TRUE(MakeHistogram({}, 30).Counts.empty());
}

// Network 1's runs infected 3, 1 and 4 nodes (3, 0 and 6 pairs), network 2's run 2 nodes.
TEST(BatchSeries, TheBatchHistogramSumsTheRunsAndEachRunsPairsGiveItsInfectedCount) {
    testing::TempFolder folder;
    folder.Write("PWDist1.txt", CrLf({" 1.33  0.33 0 2 1", " 0.00  0.00 0", " 2.00  0.80 0 2 2 2"}));
    folder.Write("PWDist2.txt", CrLf({" 0.00  0.00 1"}));
    const std::vector<std::string> paths{folder.File("PWDist1.txt"), folder.File("PWDist2.txt")};
    const std::vector<std::string> names{"PWDist1.txt", "PWDist2.txt"};
    const DistanceSeries series = ReadDistanceFiles(paths, names);
    EXPECT_EQ(series.PairCounts, (std::vector<std::int64_t>{1, 4, 3, 2}));
    ASSERT_EQ(series.Runs.size(), 4u);
    const std::int64_t infected[] = {3, 1, 4, 2};
    // Run numbers restart at 1 in each file.
    const std::int32_t runs[] = {1, 2, 3, 1};
    for (std::size_t r = 0; r < 4; ++r) {
        EXPECT_EQ(series.Runs[r].Infected, infected[r]) << r;
        EXPECT_EQ(series.Runs[r].Run, runs[r]) << r;
    }
    EXPECT_EQ(series.Runs[3].File, "PWDist2.txt");

    folder.Write("bad.txt", CrLf({" 1.00  0.00 0 2"}));
    try {
        ReadDistanceFiles(std::vector<std::string>{folder.File("bad.txt")}, std::vector<std::string>{"bad.txt"});
        ADD_FAILURE() << "2 pairs are no n(n - 1) / 2";
    } catch (const InputError& error) {
        EXPECT_EQ(error.Line(), 1);
        EXPECT_EQ(error.FileName(), "bad.txt");
    }
    folder.Write("word.txt", CrLf({" 1.00  0.00 0 1", " 1.00  0.00 0 x"}));
    try {
        ReadDistanceFiles(std::vector<std::string>{folder.File("word.txt")}, std::vector<std::string>{"word.txt"});
        ADD_FAILURE() << "accepted a word";
    } catch (const FileError& error) {
        EXPECT_EQ(error.Line(), 2);
    }
}

// Periods 0-1, 1-2.5, 2.5-4: tie 1-2 throughout, 1-3 from 1 to the end, 2-3 only in the first.
TEST(BatchSeries, TiesOverTimeCountTheTiesPresentThroughEachPeriod) {
    CNetContents contents;
    contents.PeriodCount = 3;
    contents.PeriodTimes = {0, 1, 2.5, 4};
    contents.Records = {{1, 2, 0, 4}, {1, 3, 1, 4}, {2, 3, 0, 1}};
    const TieCountSeries series = TiesOverTime(contents);
    EXPECT_EQ(series.PeriodTimes, contents.PeriodTimes);
    // Each period counts only the ties spanning it. In 0-1, ties 1-2 and 2-3 count, but 1-3 starts
    // at 1; each period ends with 2.
    EXPECT_EQ(series.Ties, (std::vector<std::int64_t>{2, 2, 2}));
    // Tie 3-4 spans only the period 1-2.5, which rises to 3.
    contents.Records.push_back({3, 4, 1, 2.5});
    EXPECT_EQ(TiesOverTime(contents).Ties, (std::vector<std::int64_t>{2, 3, 2}));

    // The same through a file the CNet writer wrote.
    testing::TempFolder folder;
    {
        // The writer is closed inside the block, before the file is read back.
        TextWriter file(folder.File("CNet1.txt"), "CNet1.txt");
        WriteCNetFile(file, contents);
        file.Close();
    }
    EXPECT_EQ(ReadTiesOverTime(folder.File("CNet1.txt"), "CNet1.txt").Ties, (std::vector<std::int64_t>{2, 3, 2}));
    // No period: no count.
    EXPECT_TRUE(TiesOverTime(CNetContents{0, {0}, {}}).Ties.empty());
}

}  // namespace
}  // namespace vellamy

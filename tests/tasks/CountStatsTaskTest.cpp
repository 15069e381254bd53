#include "tasks/CountStatsTask.h"

#include <gtest/gtest.h>

#include "io/Errors.h"
#include "net/TStaticSocioNet.h"
#include "stats/NetworkShapes.h"
#include "stats/FullCount.h"
#include "stats/StatisticsLine.h"
#include "support/TempFolder.h"
#include "progress/Progress.h"

namespace vellamy {
namespace {

using testing::CrLf;

TEST(StatisticsLine, SeparatorsAndStopSizes) {
    // 1 - 2 - 3 - 1 and 3 - 4: 4 ties, 2-stars 1 + 1 + 3 + 0 = 5, one 3-star, 3-paths
    // 1-2-3-4 and 2-1-3-4, one triangle.
    auto net = testing::MakeNet(4, {{1, 2}, {2, 3}, {1, 3}, {3, 4}});
    const auto counts = CountStatistics(net, {4, 4, 4});
    EXPECT_EQ(FormatStatisticsLine(counts, {0, 0, 0}), "4 // / ");
    EXPECT_EQ(FormatStatisticsLine(counts, {1, 2, 2}), "4 // / ") << "sizes below the first write nothing";
    EXPECT_EQ(FormatStatisticsLine(counts, {3, 3, 3}), "4 /5 1 / 2 / 1 ");
    EXPECT_EQ(FormatStatisticsLine(counts, {4, 4, 4}), "4 /5 1 0 / 2 0 / 1 0 ");
    EXPECT_EQ(FormatStatisticsLine(counts, {6, 0, 0}), "4 /5 1 0 0 0 / / ") << "beyond the arrays: 0";
    EXPECT_EQ(LabelledStatistics(counts, {3, 3, 3}), "ties 4 | star2 5 star3 1 | path3 2 | poly3 1");
    EXPECT_EQ(LabelledStatistics(counts, {0, 4, 0}), "ties 4 | path3 2 path4 0");
}

class CountStatsTask : public ::testing::Test {
protected:
    std::string Run(const std::string& file, std::int32_t star = 0, std::int32_t path = 0, std::int32_t poly = 0) {
        CountStatsInputs inputs{folder.Path(), file, star, path, poly, {}, {}};
        Progress progress;
        const TaskResult result = RunCountStats(inputs, progress);
        EXPECT_FALSE(result.Seed) << "a count draws nothing";
        EXPECT_TRUE(result.FileNames().empty()) << "a count writes nothing";
        return result.Line;
    }
    testing::TempFolder folder;
};

TEST_F(CountStatsTask, CountsTheNamedFile) {
    // The 4-cycle 1-2-3-4-1 with the chord 1-3 listed reversed and twice, and node 5 alone.
    folder.Write("SCountNet.evn", CrLf({"NONODE 5", "1 2", "2 3", "3 4", "1 4", "3 1", "1 3", ""}));
    EXPECT_EQ(Run("SCountNet.evn"), "5 // / ");
    // Degrees 3, 2, 3, 2, 0: 2-stars 3 + 1 + 3 + 1 = 8, 3-stars 2. A 3-path visits all of
    // 1..4: of the 12 orders of K4 (up to reversal) the 6 with 2 and 4 side by side use the
    // missing tie, so 6. Triangles 1-2-3 and 1-3-4; the one 4-cycle 1-2-3-4.
    EXPECT_EQ(Run("SCountNet.evn", 3, 3, 4), "5 /8 2 / 6 / 2 1 ");
}

TEST_F(CountStatsTask, ErrorsNameTheFile) {
    folder.Write("small.evn", CrLf({"NONODE 3", "1 2", ""}));
    try {
        Run("small.evn", 4);
        ADD_FAILURE();
    } catch (const InputError& error) {
        EXPECT_EQ(error.Message(), "The star stop size 4 is above the node count 3");
        EXPECT_EQ(error.FileName(), "small.evn");
    }
    EXPECT_THROW(Run("small.evn", 0, 0, 9), InputError);
    EXPECT_EQ(Run("small.evn", 3, 3, 3), "1 /0 0 / 0 / 0 ");
    EXPECT_THROW(Run("missing.evn"), FileError);
    folder.Write("self.evn", CrLf({"NONODE 3", "2 2", ""}));
    EXPECT_THROW(Run("self.evn"), InputError);
}

}  // namespace
}  // namespace vellamy

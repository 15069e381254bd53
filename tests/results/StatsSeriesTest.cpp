#include "results/StatsSeries.h"

#include <gtest/gtest.h>

#include "io/Errors.h"
#include "support/TempFolder.h"

namespace vellamy {
namespace {

using testing::CrLf;

// Two runs appended to one file: the first with every stop size 0, the second with stars to 3,
// paths to 3 and polys to 4.
const std::string kEarlierRun = CrLf({"10 // / ", "12 // / "});
const std::string kThisRun = CrLf({"5 /8 2 / 6 / 2 1 ", "6 /11 4 / 9 / 1 0 ", "4 /5 1 / 3 / 0 0 "});

TEST(StatsSeries, ARunsLinesGiveOneSeriesPerSavedStatistic) {
    testing::TempFolder folder;
    folder.Write("SStats.evn", kEarlierRun);
    const std::uint64_t start = AppendOffset(folder.File("SStats.evn"));
    EXPECT_EQ(start, kEarlierRun.size());
    EXPECT_EQ(AppendOffset(folder.File("none.evn")), 0u);
    // Another writer starts with a line end when the file lacked one: a blank line to skip.
    folder.Write("SStats.evn", kEarlierRun + "\r\n" + kThisRun);
    const StatsSeries series = ReadStatsFromOffset(folder.File("SStats.evn"), "SStats.evn", start);
    EXPECT_EQ(series.Names, (std::vector<std::string>{"ties", "star2", "star3", "path3", "poly3", "poly4"}));
    EXPECT_EQ(series.Values, (std::vector<std::vector<double>>{
                                 {5, 6, 4}, {8, 11, 5}, {2, 4, 1}, {6, 9, 3}, {2, 1, 0}, {1, 0, 0}}));
    EXPECT_EQ(series.FirstLine, 4);
    EXPECT_EQ(series.LastLine, 6);
    EXPECT_EQ(series.SampleCount(), 3u);

    const StatsSeries fromLine5 = ReadStatsFromLine(folder.File("SStats.evn"), "SStats.evn", 5);
    EXPECT_EQ(fromLine5.Values[0], (std::vector<double>{6, 4}));
    EXPECT_EQ(ReadStatsFromLine(folder.File("SStats.evn"), "SStats.evn", 99).SampleCount(), 0u);
}

struct BadLine {
    const char* what;
    std::string text;
    int line;
    const char* message;
};

TEST(StatsSeries, LinesThatAreNotOneRunsStatisticsAreRefusedWithTheirLine) {
    const BadLine cases[] = {
        {"two runs' layouts", kEarlierRun + kThisRun, 3,
         "A statistics line of another layout (other stop sizes) than line 1; choose the first line of one run"},
        {"a word", CrLf({"5 // / ", "5 /x / / "}), 2, "Invalid numeric input"},
        {"a negative count", CrLf({"-5 // / "}), 1, "Invalid numeric input"},
        {"too few fields", CrLf({"5 / 3"}), 1, "A statistics line has 2 fields instead of 4"},
        {"no tie count", CrLf({" // / "}), 1, "A statistics line must begin with one tie count"},
        {"a torn last line", CrLf({"5 // / "}) + "6 //", 2,
         "The last line has no line end: the file was cut short while it was written"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            ParseStatsLines(c.text, "SStats.evn", 1);
            ADD_FAILURE() << "accepted";
        } catch (const VellamyError& error) {
            EXPECT_EQ(error.Message(), c.message);
            EXPECT_EQ(error.FileName(), "SStats.evn");
            EXPECT_EQ(error.Line(), c.line);
        }
    }
    EXPECT_THROW(ReadStatsFromLine("/nonexistent/SStats.evn", "SStats.evn", 1), FileError);
    // Lone-CR line ends, as every reader takes them.
    EXPECT_EQ(ParseStatsLines("5 // / \r6 // / \r", "SStats.evn", 1).Values[0], (std::vector<double>{5, 6}));
    // A torn tail is no line: a run appends after the last whole line, where its lines begin.
    testing::TempFolder folder;
    folder.Write("SStats.evn", kEarlierRun + "12 //");
    EXPECT_EQ(AppendOffset(folder.File("SStats.evn")), kEarlierRun.size());
    EXPECT_THROW(ReadStatsFromLine("/nonexistent/SStats.evn", "SStats.evn", 0), InputError);
}

}  // namespace
}  // namespace vellamy

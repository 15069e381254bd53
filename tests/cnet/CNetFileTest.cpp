/*
 * Tests writing CNet contents to a file in a temporary folder and reading them back. The fixture
 * writes to CNet1.txt, and each read passes the node count the file's records must fit. One test
 * compares the written text with fixed bytes and checks that records come back sorted by dyad. The
 * other test writes random full-precision times, checks they read back within a relative
 * tolerance, and checks that writing the read contents reproduces the same bytes.
 */
#include "cnet/CNetFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "io/TextWriter.h"
#include "random/Random.h"
#include "support/TempFolder.h"

namespace vellamy {
namespace {

using testing::CrLf;

class CNetFileTest : public ::testing::Test {
protected:
    // The writer is closed before the folder is read, so the returned text holds everything
    // written.
    std::string Write(const CNetContents& contents) {
        TextWriter file(folder_.File("CNet1.txt"), "CNet1.txt");
        WriteCNetFile(file, contents);
        file.Close();
        return folder_.Read("CNet1.txt");
    }
    CNetContents Read(NodeId nodeCount) { return ReadCNetFile(folder_.File("CNet1.txt"), "CNet1.txt", nodeCount); }
    testing::TempFolder folder_;
};

// Times that the default real form holds exactly, so the records read back equal.
TEST_F(CNetFileTest, WritesTheDocumentedBytesAndReadsThemBack) {
    struct Case {
        std::string name;
        CNetContents contents;  // records in the order the episodes began
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"no period, no tie", {0, {0}, {}}, CrLf({"0", " 0.00000000000000E+0000"})},
        {"records out of dyad order, node numbers past 16 bits",
         {2,
          {0, 1.5, 12.5},
          {{70000, 70001, 0, 1.5}, {3, 4, 0, 12.5}, {1, 70000, 1.5, 12.5}, {1, 2, 0.25, 1.5}}},
         CrLf({"2", " 0.00000000000000E+0000", " 1.50000000000000E+0000", " 1.25000000000000E+0001",
               "1 2  2.50000000000000E-0001  1.50000000000000E+0000",
               "1 70000  1.50000000000000E+0000  1.25000000000000E+0001",
               "3 4  0.00000000000000E+0000  1.25000000000000E+0001",
               "70000 70001  0.00000000000000E+0000  1.50000000000000E+0000"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Write(c.contents), c.bytes);
        // 70001 is the largest node number in any case, so every record fits the node count.
        const CNetContents back = Read(70001);
        EXPECT_EQ(back.PeriodCount, c.contents.PeriodCount);
        EXPECT_EQ(back.PeriodTimes, c.contents.PeriodTimes);
        // The file lists records by (I, J) rather than by start time, so the expected order is a
        // sorted copy: the written (70000, 70001) record, first in the written list, comes back
        // last.
        std::vector<TieRecord> sorted = c.contents.Records;
        std::sort(sorted.begin(), sorted.end(),
                  [](const TieRecord& a, const TieRecord& b) { return std::pair(a.I, a.J) < std::pair(b.I, b.J); });
        EXPECT_EQ(back.Records, sorted);
    }
}

// Full-precision times keep their 15 digits through a read, and a file read and written again
// is the same file.
TEST_F(CNetFileTest, ARandomFileSurvivesAReadAndAWrite) {
    RandomGenerator rng(12);
    CNetContents contents;
    contents.PeriodTimes = {0};
    for (int p = 0; p < 50; ++p) contents.PeriodTimes.push_back(contents.PeriodTimes.back() + 3 * rng.UniformReal());
    contents.PeriodCount = 50;
    for (NodeId i = 1; i < 30; ++i)
        for (NodeId j = i + 1; j <= 30; ++j)
            if (rng.UniformInt(4) == 0) {
                // b is drawn from a to 50, so each record ends at or after its start period.
                const auto a = rng.UniformInt(51), b = a + rng.UniformInt(51 - a);
                contents.Records.push_back({i, j, contents.PeriodTimes[a], contents.PeriodTimes[b]});
            }
    const std::string bytes = Write(contents);
    const CNetContents back = Read(30);
    ASSERT_EQ(back.PeriodTimes.size(), contents.PeriodTimes.size());
    for (std::size_t p = 0; p < back.PeriodTimes.size(); ++p)
        EXPECT_NEAR(back.PeriodTimes[p], contents.PeriodTimes[p], 1e-14 * contents.PeriodTimes[p]);
    ASSERT_EQ(back.Records.size(), contents.Records.size());
    // Records are compared by index because the loops above push them already in ascending (i, j)
    // order.
    for (std::size_t r = 0; r < back.Records.size(); ++r) {
        const TieRecord &read = back.Records[r], &written = contents.Records[r];
        EXPECT_EQ(std::pair(read.I, read.J), std::pair(written.I, written.J));
        EXPECT_NEAR(read.TieStart, written.TieStart, 1e-14 * written.TieStart);
        EXPECT_NEAR(read.TieEnd, written.TieEnd, 1e-14 * written.TieEnd);
    }
    // Writing the read-back contents again must give the first file's bytes exactly.
    EXPECT_EQ(Write(back), bytes);
}

}  // namespace
}  // namespace vellamy

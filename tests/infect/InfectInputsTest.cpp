#include <gtest/gtest.h>

#include "infect/InfectFixture.h"
#include "io/Errors.h"

namespace vellamy {
namespace {

using testing::CrLf;
using testing::InfectSettings;

class InfectionInputFiles : public ::testing::Test {
protected:
    // Writes the inputs with the given settings and network text, then reads the three parameter
    // files. The default network text declares 0 periods with the single period time 0.0.
    // CNet1.txt is not loaded here, so callers call LoadNetFile themselves after rewriting it.
    InfectionNet Read(const InfectSettings& s = {}, const std::string& cnet = "0\r\n 0.0\r\n") {
        InfectionNet net = testing::WriteInputs(folder_, s, cnet);
        net.ReadInfectionParams();
        return net;
    }
    // Runs `load` and requires it to throw a VellamyError that matches the message, the file and
    // the line. A call that returns is reported as a failure. An exception of another type is not
    // caught, so gtest reports it as a failure of the test.
    void ExpectError(const std::function<void()>& load, const std::string& message, const std::string& file,
                     int line) {
        try {
            load();
            ADD_FAILURE() << "no error for: " << message;
        } catch (const VellamyError& error) {
            EXPECT_EQ(error.Message(), message);
            EXPECT_EQ(error.FileName(), file);
            EXPECT_EQ(error.Line(), line);
        }
    }
    // The default inputs with `from` in `file` replaced by `to`.
    InfectionNet WithReplaced(const std::string& file, const std::string& from, const std::string& to) {
        // The files are written but not read here, so the edit below is what ReadInfectionParams
        // sees later.
        InfectionNet net = testing::WriteInputs(folder_, {}, "");
        std::string text = folder_.Read(file);
        // Only the first occurrence of `from` is replaced. If `from` is absent from the defaults,
        // the expectation fails instead of silently testing the unedited defaults, which would
        // hide a refusal that never ran.
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) folder_.Write(file, text.replace(at, from.size(), to));
        return net;
    }
    testing::TempFolder folder_;
};

TEST_F(InfectionInputFiles, ReadsTheThreeFilesAndDerivesJumpProbabilities) {
    InfectionNet net = testing::WriteInputs(folder_, {}, "");
    // Several lines carry trailing text the reader must skip, such as "extra" after the rate.
    // INDEX 7 lies within the 12 nodes.
    folder_.Write("IParams.evn", CrLf({"NODES 12 9", "NETS  3", "REPS  4", "TIME  250", "RATE  0.75 extra",
                                       "HOST  40", "INDEX 7"}));
    // The first line holds the mutation rate, the second the base frequencies and the third a
    // heading, followed by the four matrix rows. The base frequencies 0.1 to 0.4 already sum to 1,
    // so the fifth value 0.5 is not read. The 9 on the first matrix row is a fifth entry that is
    // also not read.
    folder_.Write("mumatrix.txt", CrLf({"0.002 ignored", "0.1 0.2 0.3 0.4 0.5", "1 2 3 4 (heading)",
                                        "-3 1 1 1 9", "2 -4 1 1", "1 1 -2 0", "0.5 0.5 1 -2"}));
    std::string rates;
    // Line l holds the rate l.5 followed by "rest". SiteRates is therefore indexed from 1, and
    // SiteRates[500] is 500.5.
    for (int l = 1; l <= 500; ++l) rates += std::to_string(l) + ".5 rest\r\n";
    folder_.Write("gammamu.txt", rates);
    net.ReadInfectionParams();
    EXPECT_EQ(net.NodeCount, 12);
    EXPECT_EQ(net.NetCount, 3);
    EXPECT_EQ(net.InfReplicates, 4);
    EXPECT_EQ(net.EndTime, 250);
    EXPECT_EQ(net.InfectionRate, 0.75);
    EXPECT_EQ(net.WithinHostSize, 40);
    EXPECT_EQ(net.IndexCase, 7);
    EXPECT_EQ(net.MutationRate, 0.002);
    EXPECT_EQ(net.BaseFreqs, (std::array<double, 4>{0.1, 0.2, 0.3, 0.4}));
    EXPECT_EQ(net.RateMatrix[1], (std::array<double, 4>{2, -4, 1, 1}));
    // Each jump probability is an off-diagonal entry divided by minus its row's diagonal. Row 0
    // gives 1/3 for each of its off-diagonal 1s. Row 1 gives 2/4 = 0.5 towards 0. Row 2 gives 1/2
    // towards 1 and 0/2 towards 3. Row 3 gives 1/2 towards 2.
    EXPECT_DOUBLE_EQ(net.JumpProbs[0][1], 1.0 / 3);
    EXPECT_DOUBLE_EQ(net.JumpProbs[1][0], 0.5);
    EXPECT_DOUBLE_EQ(net.JumpProbs[2][1], 0.5);
    EXPECT_DOUBLE_EQ(net.JumpProbs[2][3], 0.0);
    EXPECT_DOUBLE_EQ(net.JumpProbs[3][2], 0.5);
    EXPECT_EQ(net.SiteRates[1], 1.5);
    EXPECT_EQ(net.SiteRates[500], 500.5);
}

TEST_F(InfectionInputFiles, RefusesSettingsUnderWhichARunCouldNotEnd) {
    // `line` is the line the error names. IParams.evn labels are 6 characters wide, so "TIME 100"
    // with one space leaves the label's last character on the digit 1.
    struct Case {
        std::string file, from, to, message;
        int line;
    };
    const std::vector<Case> cases = {
        {"IParams.evn", "NODES 3", "NODES 0", "The node count 0 must lie in 1..1000000", 1},
        {"IParams.evn", "NODES 3", "NODES 1000001", "The node count 1000001 must lie in 1..1000000", 1},
        {"IParams.evn", "REPS  1", "REPS  0", "The number of runs per network 0 must be at least 1", 3},
        {"IParams.evn", "TIME  100", "TIME  -1", "The end time -1 must not be negative", 4},
        {"IParams.evn", "NETS  1", "NETS  0", "The number of networks 0 must be at least 1", 2},
        {"IParams.evn", "REPS  1", "REPS  -2", "The number of runs per network -2 must be at least 1", 3},
        {"IParams.evn", "RATE  0.5", "RATE  -0.5", "The infection rate -0.5 must be a finite number not below 0", 5},
        {"IParams.evn", "RATE  0.5", "RATE  1e999", "The infection rate INF must be a finite number not below 0", 5},
        {"IParams.evn", "INDEX 0", "INDEX 4", "The index case 4 must be 0 (node 1) or a node in 1..3", 7},
        {"IParams.evn", "INDEX 0", "INDEX -1", "The index case -1 must be 0 (node 1) or a node in 1..3", 7},
        {"mumatrix.txt", "0.01\r\n", "-0.01\r\n", "The mutation rate -0.01 must be a finite number not below 0", 1},
        {"mumatrix.txt", "-1 0.3", "0 0.3", "Row 1 of the rate matrix has the diagonal entry 0; it must be negative", 4},
        {"mumatrix.txt", "0.333333333333333333 -1 0.333333333333333333 0.333333333333333333",
         "-0.1 -1 0.333333333333333333 0.333333333333333333",
         "Row 2 of the rate matrix has a negative off-diagonal entry -0.1", 5},
        {"mumatrix.txt", "0.333333333333333333 0.333333333333333333 0.333333333333333333 -1", "0 0 0 -1",
         "Row 4 of the rate matrix has off-diagonal entries that sum to 0", 7},
        {"mumatrix.txt", "A C G T\r\n-1", "A C G T\r\n-1e999",
         "Row 1 of the rate matrix holds an entry that is not a finite number", 4},
        {"gammamu.txt", "1\r\n1\r\n1\r\n", "1\r\n1\r\n-2\r\n", "The site rate -2 of site 3 must be a finite number not below 0", 3},
        // Settings that cannot mean anything, and a file cut after its end time.
        {"IParams.evn", "HOST  10", "HOST  -1", "The within-host population size -1 must not be negative", 6},
        {"IParams.evn", "TIME  100", "TIME  -5", "The end time -5 must not be negative", 4},
        {"IParams.evn", "RATE  0.5\r\nHOST  10\r\nINDEX 0\r\n", "", "Read beyond end of file", 5},
        {"IParams.evn", "TIME  100", "TIME 100", "The label of 6 characters ends inside a number: pad the label to its full width", 4},
        {"mumatrix.txt", "0.25 0.25 0.25 0.25", "0.25 -0.25 0.75 0.25",
         "The base frequency -0.25 must be a finite number not below 0", 2},
        {"mumatrix.txt", "0.25 0.25 0.25 0.25", "0.25 0.25 0.25 0.2", "The base frequencies sum to 0.950000; they must sum to 1", 2},
        // Off 1 by a hundredth more than the 0.001 allowed.
        {"mumatrix.txt", "0.25 0.25 0.25 0.25", "0.25 0.25 0.25 0.25101", "The base frequencies sum to 1.001010; they must sum to 1", 2},
        {"mumatrix.txt", "0.25 0.25 0.25 0.25", "0.25 0.25 0.25 0.24899", "The base frequencies sum to 0.998990; they must sum to 1", 2},
        {"mumatrix.txt", "0.25 0.25 0.25 0.25", "0.25 0.25 0.25", "Invalid numeric input", 3},
        // Rates under which the mutation clock could not advance in any time or memory.
        {"mumatrix.txt", "0.01\r\n", "1000\r\n",
         "A run could make up to 1.5E8 mutations (nodes x end time x mutation rate x fastest leaving rate x sum of "
         "the site rates); at most 1E7 fit in memory and time", 0},
        {"mumatrix.txt", "0.01\r\n", "66.8\r\n",  // 3 nodes x 100 x 66.8 x 1 x 500 sites
         "A run could make up to 1.002E7 mutations (nodes x end time x mutation rate x fastest leaving rate x sum of "
         "the site rates); at most 1E7 fit in memory and time", 0},
        {"mumatrix.txt", "0.01\r\n", "1e308\r\n",
         "A run could make up to INF mutations (nodes x end time x mutation rate x fastest leaving rate x sum of "
         "the site rates); at most 1E7 fit in memory and time", 0},
        {"gammamu.txt", "1\r\n1\r\n1\r\n", "1\r\n1\r\n1e308\r\n",
         "A run could make up to INF mutations (nodes x end time x mutation rate x fastest leaving rate x sum of "
         "the site rates); at most 1E7 fit in memory and time", 0},
    };
    // Every case starts from freshly written defaults, so edits never accumulate between cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        InfectionNet net = WithReplaced(c.file, c.from, c.to);
        ExpectError([&] { net.ReadInfectionParams(); }, c.message, c.file, c.line);
    }
    InfectionNet net = testing::WriteInputs(folder_, {}, "");
    std::string rates = testing::SiteRatesText();
    folder_.Write("gammamu.txt", rates.substr(0, rates.size() - 3) + "\r\n\r\n");  // 499 rates, then empty lines
    ExpectError([&] { net.ReadInfectionParams(); }, "The file holds 499 site rates; 500 are needed", "gammamu.txt",
                500);
}

// The values at the edges of the refusals above are read.
TEST_F(InfectionInputFiles, EdgeValuesAreRead) {
    // Each edit sits exactly on a bound refused above: 1 node, zero time, rate, host size, base
    // frequency or site rate, and the index case equal to the node count of 3. A mutation rate of
    // 66.6 gives 3 × 100 × 66.6 × 500 = 9.99E6 mutations, and the sums 1.00099 and 0.99901 lie
    // within the 0.001 allowance.
    struct Case {
        std::string file, from, to;
    };
    const std::vector<Case> cases = {
        {"IParams.evn", "NODES 3", "NODES 1"},
        {"IParams.evn", "TIME  100", "TIME  0"},
        {"IParams.evn", "RATE  0.5", "RATE  0"},
        {"IParams.evn", "HOST  10", "HOST  0"},
        {"IParams.evn", "INDEX 0", "INDEX 3"},
        {"mumatrix.txt", "0.01\r\n", "0\r\n"},
        {"mumatrix.txt", "0.01\r\n", "66.6\r\n"},  // 9.99E6 mutations at most
        {"mumatrix.txt", "0.25 0.25 0.25 0.25", "0 0.5 0.25 0.25"},
        {"mumatrix.txt", "0.25 0.25 0.25 0.25", "0.25 0.25 0.25 0.25099"},  // a hundredth less off than allowed
        {"mumatrix.txt", "0.25 0.25 0.25 0.25", "0.25 0.25 0.25 0.24901"},
        {"gammamu.txt", "1\r\n1\r\n1\r\n", "1\r\n1\r\n0\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        InfectionNet net = WithReplaced(c.file, c.from, c.to);
        EXPECT_NO_THROW(net.ReadInfectionParams());
    }
}

TEST_F(InfectionInputFiles, LoadsFullPrecisionAndTwoDecimalTimesAndKeepsTheLastRecordOfADyad) {
    InfectionNet net = Read({.Nodes = 4});
    // The count 2 is followed by three period times, then tie records of node, node, start and
    // end. The times appear both as 15-digit exponent numbers and as two-decimal numbers. The
    // exact EXPECT_EQ checks below require each parsed time to be the same double as its literal.
    folder_.Write("CNet1.txt", CrLf({"2", " 0.00000000000000E+0000", " 3.33333333333333E-0001",
                                     " 1.25000000000000E+0001", "1 2  3.33333333333333E-0001  1.25000000000000E+0001",
                                     "3 4  0.00  12.50 rest", "4 1 0.00 5.00", "3 4  0.00   0.10", ""}));
    net.LoadNetFile();
    EXPECT_EQ(net.Net().PeriodCount, 2);
    EXPECT_EQ(net.Net().PeriodTimes, (std::vector<double>{0, 0.333333333333333, 12.5}));
    ASSERT_EQ(net.Net().Ties.size(), 2u);  // "4 1" is never consulted; "3 4" keeps its later line
    // Ties[0] is the dyad 1-2, whose times come from the full-precision record.
    EXPECT_EQ(net.Net().Ties[0].TieStart, 0.333333333333333);
    EXPECT_EQ(net.Net().Ties[0].TieEnd, 12.5);
    EXPECT_EQ(net.Net().Ties[1].I, 3);
    EXPECT_EQ(net.Net().Ties[1].TieEnd, 0.1);

    // Equal period times, a tie that starts as it ends, and one at both extreme nodes.
    folder_.Write("CNet1.txt", CrLf({"2", " 0.0", " 1.0", " 1.0", "1 4 1.00 1.00", "2 3 0.00 1.00"}));
    net.LoadNetFile();
    EXPECT_EQ(net.Net().PeriodTimes, (std::vector<double>{0, 1, 1}));
    ASSERT_EQ(net.Net().Ties.size(), 2u);
    EXPECT_EQ(net.Net().Ties[0].TieStart, net.Net().Ties[0].TieEnd);

    // A second load clears every dyad first.
    folder_.Write("CNet1.txt", CrLf({"0", " 0.0"}));
    // A count of 0 with the single time 0.0 is a valid, empty network.
    net.LoadNetFile();
    EXPECT_EQ(net.Net().PeriodCount, 0);
    EXPECT_TRUE(net.Net().Ties.empty());
}

TEST_F(InfectionInputFiles, RefusesCNetFilesThatWouldIndexOutsideTheNetwork) {
    struct Case {
        std::string text, message;
        int line;
    };
    const std::vector<Case> cases = {
        {CrLf({"-1", " 0.0"}), "The period count -1 must not be negative", 1},
        {CrLf({"2", " 0.0", " 2.0", " 1.0"}), "The period times decrease: 1 follows 2", 4},
        // A count far beyond the file is caught against the file, not by sizing for it.
        {CrLf({"2000000000", " 0.0", " 1.0"}),
         "The file ends after 2 period times; the period count 2000000000 needs 2000000001", 4},
        {CrLf({"1", " 0.0", " 1.0", "1 2 0.00 1.00", "2 4 0.00 1.00"}), "The tie record names node 4 outside 1..3", 5},
        {CrLf({"1", " 0.0", " 1.0", "0 2 0.00 1.00"}), "The tie record names node 0 outside 1..3", 4},
        // Records that cannot be.
        {CrLf({"1", " 0.0", " 1.0", "1 2 0.50 0.25"}), "The tie starts at 0.5, after it ends at 0.25", 4},
        {CrLf({"1", " 0.0", " 1.0", "1 2 0.00 1.50"}), "The tie ends at 1.5, after the last period time 1", 4},
        {CrLf({"1", " 0.0", " 1.0", "2 2 0.00 1.00"}), "The tie record joins node 2 to itself", 4},
        {CrLf({"1", " 0.0", " 1.0", "1 2 0.00 1.00"}) + "2 3  0.00000000000000E+0000  5.0000",
         "The last tie record has no line end: the file is cut short", 5},
        {CrLf({"1", " 0.0", " 1.0", "1 2 0.00", "1.00"}),
         "The tie record holds 3 of its four fields; all four stand on one line", 4},
        {CrLf({"1", " 0.0", " 1.0", "1", "2 0.00 1.00"}),
         "The tie record holds 1 of its four fields; all four stand on one line", 4},
        {"1\r 0.0\r 1.0\r1 2 0.00 1.00\r1 3 0.00 2.00\r", "The tie ends at 2, after the last period time 1", 5},
    };
    // A single net is read once and reused; each case rewrites only CNet1.txt before loading.
    InfectionNet net = Read();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        folder_.Write("CNet1.txt", c.text);
        ExpectError([&] { net.LoadNetFile(); }, c.message, "CNet1.txt", c.line);
    }
}

// Every cut of a valid file either loads or fails with an error naming the file.
TEST_F(InfectionInputFiles, ACNetFileCutAnywhereLoadsOrFailsCleanly) {
    InfectionNet net = Read({.Nodes = 3});
    const std::string text = testing::RandomCNetText(3, 2, 1.0, 3);
    // Cuts run from the empty file to the whole text.
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        // Cuts at and around every line end, and every few bytes inside the lines.
        const bool nearLineEnd = text.find('\n', cut > 2 ? cut - 2 : 0) <= cut + 1;
        if (!nearLineEnd && cut % 5 != 0) continue;
        folder_.Write("CNet1.txt", text.substr(0, cut));
        try {
            net.LoadNetFile();
            // A cut that still loads must hold PeriodCount + 1 period times, as in every complete
            // file.
            EXPECT_EQ(net.Net().PeriodTimes.size(), static_cast<std::size_t>(net.Net().PeriodCount) + 1);
        } catch (const VellamyError& error) {
            // Exceptions of other types escape the catch and fail the test.
            EXPECT_EQ(error.FileName(), "CNet1.txt");
        }
    }
}

}  // namespace
}  // namespace vellamy

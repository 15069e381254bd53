/*
 * Tests the writing of LogReg files. For each network SNet<k>.txt, together with one attribute
 * file, RunLogReg writes SLogReg<k>.txt with one line for each dyad i < j: i, j and the tie, then
 * change-statistic columns chosen by the star, path, polygon and nested-star stop sizes, then
 * attribute columns. Lines are checked against hand counts and against the reference literal
 * statistics. Further tests check the size said before writing (LogRegFileSize, LogRegSizeBound,
 * AskBefore), the refusal when free space is short, and that bad input stops the batch before any
 * file is touched.
 */
#include "logreg/LogRegFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "io/Errors.h"
#include "io/TextWriter.h"
#include "logreg/LogRegSize.h"
#include "net/TStaticSocioNet.h"
#include "random/Random.h"
#include "reference/LiteralStatistics.h"
#include "support/TempFolder.h"
#include "tasks/LogRegTask.h"
#include "progress/Progress.h"

namespace vellamy {
namespace {

using testing::CrLf;

class LogRegTest : public ::testing::Test {
protected:
    // The fixture's temporary folder is set on every run, so each test only chooses counts and
    // stops.
    TaskResult Run(LogRegInputs inputs) {
        inputs.Folder = folder_.Path();
        Progress progress;
        return RunLogReg(inputs, progress);
    }
    // The attribute file is always "att.txt"; the nested-star stop defaults to 0.
    LogRegInputs Inputs(std::int32_t count, std::int32_t star, std::int32_t path, std::int32_t poly,
                        std::int32_t nested = 0) {
        LogRegInputs inputs;
        inputs.Count = count;
        inputs.AttFile = "att.txt";
        inputs.StarStop = star, inputs.PathStop = path, inputs.PolyStop = poly, inputs.NestedStarStop = nested;
        return inputs;
    }
    testing::TempFolder folder_;
};

// Nodes 1..4 with values 1 0 1 0; ties 1-2, 2-3, 1-3 (a triangle) and 3-4 (a tail), listed
// with one tie reversed and one twice. Every column below is counted by hand.
//
//     1 --- 2          degrees 2 2 3 1
//      \   /
//        3 --- 4
const std::string kHouseNet = CrLf({"NONODE 4", "1 2", "3 2", "1 3", "3 4", "1 2", ""});
// "ATTS: 1" is followed by one value for each node, 1 to 4 in order.
const std::string kHouseAtt = CrLf({"ATTS: 1", "1", "0", "1", "0"});

TEST_F(LogRegTest, HandCountedFile) {
    folder_.Write("SNet1.txt", kHouseNet);
    folder_.Write("att.txt", kHouseAtt);
    // Dyad 1-2 shows the counting: s2 is 2 because each end has one other tie (to 3), and t3 is 1
    // because node 3 is their one shared neighbour. Dyad 1-4 is no tie and has s2 = 3, the sum of
    // degrees 2 and 1.
    Run(Inputs(1, 3, 3, 3));
    //            i j tie s2 s3 p3 t3 | ten attribute columns
    EXPECT_EQ(folder_.Read("SLogReg1.txt"), CrLf({"1 2 1 2 0 2 1 1 0 2 1 1 1 0 1 1 1 ",
                                                  "1 3 1 3 1 1 1 0 1 3 3 3 3 0 1 1 1 ",
                                                  "1 4 0 3 1 4 1 1 0 3 1 2 1 1 1 1 1 ",
                                                  "2 3 1 3 1 1 1 1 0 3 1 2 1 1 1 1 1 ",
                                                  "2 4 0 3 1 4 1 0 0 3 3 0 0 0 1 0 0 ",
                                                  "3 4 1 2 1 2 0 1 0 2 1 2 1 1 0 0 0 "}));
}

TEST_F(LogRegTest, ColumnsFollowTheStopSizes) {
    folder_.Write("SNet1.txt", kHouseNet);
    folder_.Write("att.txt", CrLf({"ATTS: 0"}));
    struct Case {
        std::int32_t star, path, poly, nested;
        std::string firstLine;
    };
    // With "ATTS: 0" there are no attribute columns, so each first line holds only i, j, the tie
    // and the network columns. Stops below a family's first size add nothing. Star stop 4 gives
    // three star columns, sizes 2 to 4. A nested-star stop of 3 adds two columns in the writer's
    // real-number form.
    for (const auto& c : std::vector<Case>{
             {0, 0, 0, 0, "1 2 1 "},
             {1, 2, 2, 1, "1 2 1 "},                   // sizes below the first of each family
             {0, 3, 3, 0, "1 2 1 2 1 "},               // direct 3-path, then triangle
             {0, 3, 4, 0, "1 2 1 2 1 0 "},             // recount: path 3, polys 3 and 4
             {0, 4, 0, 0, "1 2 1 2 0 "},               // recount: paths 3 and 4
             {4, 0, 0, 0, "1 2 1 2 0 0 "},             // stars up to the node count
             {2, 0, 0, 3, "1 2 1 2  0.00000000000000E+0000  0.00000000000000E+0000 "}}) {
        Run(Inputs(1, c.star, c.path, c.poly, c.nested));
        std::string text = folder_.Read("SLogReg1.txt");
        // Only the first line, up to its CR LF, is compared.
        EXPECT_EQ(text.substr(0, text.find("\r\n")), c.firstLine) << c.star << c.path << c.poly << c.nested;
    }
}

TEST_F(LogRegTest, SmallFilesAndCounts) {
    folder_.Write("SNet1.txt", CrLf({"NONODE 3", "3 1", ""}));
    folder_.Write("SNet2.txt", CrLf({"NONODE 1", ""}));
    folder_.Write("att.txt", CrLf({"ATTS: 0"}));
    const TaskResult result = Run(Inputs(2, 0, 0, 0));
    EXPECT_EQ(result.FileNames(), (std::vector<std::string>{"SLogReg1.txt", "SLogReg2.txt"}));
    EXPECT_FALSE(result.Seed) << "it draws nothing";
    // The reversed tie "3 1" is written as dyad 1-3.
    EXPECT_EQ(folder_.Read("SLogReg1.txt"), CrLf({"1 2 0 ", "1 3 1 ", "2 3 0 "}));
    EXPECT_EQ(folder_.Read("SLogReg2.txt"), "") << "a one-node network has no dyad";
    // The old file is removed first, so the check can see that a count of 0 or below creates no
    // file.
    for (std::int32_t count : {0, -3}) {
        std::filesystem::remove(folder_.File("SLogReg1.txt"));
        Run(Inputs(count, 0, 0, 0));
        EXPECT_FALSE(folder_.Exists("SLogReg1.txt"));
    }
}

// On random networks with an attribute, every line equals the one made from the literal
// statistics.
TEST_F(LogRegTest, EveryColumnMatchesTheLiteralStatistics) {
    // A fixed seed makes the random networks and attributes the same on every run.
    RandomGenerator rng(31);
    struct Case {
        int n;
        double density;
        int star, path, poly;
    };
    for (const auto& c : std::vector<Case>{{7, 0.4, 4, 3, 3}, {8, 0.5, 3, 3, 4}, {9, 0.3, 2, 5, 0}, {6, 0.9, 5, 4, 5}}) {
        TStaticSocioNet net;
        net.SizeFor(c.n, 1);
        std::string netText = "NONODE " + std::to_string(c.n) + "\r\n", attText = "ATTS: 1\r\n";
        // Each tie goes both into the in-memory net for the reference and into the network file
        // text.
        for (int i = 1; i < c.n; ++i)
            for (int j = i + 1; j <= c.n; ++j)
                if (rng.UniformReal() < c.density) {
                    net.Adjacency.AddTie(i, j);
                    netText += std::to_string(i) + " " + std::to_string(j) + "\r\n";
                }
        netText += "\r\n";
        for (int v = 1; v <= c.n; ++v) {
            net.Attributes[1][v] = static_cast<std::uint8_t>(rng.UniformInt(2));
            attText += std::to_string(net.Attributes[1][v]) + "\r\n";
        }
        folder_.Write("SNet1.txt", netText);
        folder_.Write("att.txt", attText);
        Run(Inputs(1, c.star, c.path, c.poly));

        reference::LiteralNet literal(net);
        std::string expected;
        // With a path or polygon stop of 4 or more, both families come from the joint recount;
        // otherwise only the size-3 path and triangle columns are computed, each directly.
        const bool recount = c.path >= 4 || c.poly >= 4;
        for (int i = 1; i < c.n; ++i)
            for (int j = i + 1; j <= c.n; ++j) {
                // Each column is compared as the absolute value of the change statistic.
                auto add = [&expected](std::int64_t v) { expected += std::to_string(std::llabs(v)) + " "; };
                expected += std::to_string(i) + " " + std::to_string(j) + " " + (literal.Tie(i, j) ? "1 " : "0 ");
                auto stars = literal.StarChange(i, j, c.star);
                for (int k = 2; k <= c.star; ++k) add(stars[k]);
                if (recount) {
                    // The vectors are indexed by size, so they run from 0 to n.
                    std::vector<std::int64_t> paths(c.n + 1), polys(c.n + 1);
                    literal.RecountPathPolyChange(i, j, c.star, c.path, c.poly, paths, polys);
                    for (int k = 3; k <= c.path; ++k) add(paths[k]);
                    for (int k = 3; k <= c.poly; ++k) add(polys[k]);
                } else {
                    if (c.path == 3) add(literal.ThreePathChange(i, j));
                    if (c.poly == 3) add(literal.TriangleChange(i, j));
                }
                auto D = literal.AttrDyadChange(i, j, 1);
                auto T = literal.AttrTwoStarChange(i, j, 1);
                auto R = literal.AttrTriangleChange(i, j, 1);
                // These ten sums of the dyad, two-star and triangle attribute changes are the
                // attribute columns, in file order.
                for (std::int64_t v : {D[2], D[1], T[4] + T[5] + T[6] + T[7], T[6] + T[7], T[1] + T[5] + T[7], T[7],
                                       T[5], R[2] + R[3], R[1] + R[3], R[3]})
                    add(v);
                expected += "\r\n";
            }
        EXPECT_EQ(folder_.Read("SLogReg1.txt"), expected) << "n " << c.n;
        // The bound must be at least the file actually written.
        EXPECT_LE(expected.size(), LogRegSizeBound(c.n, {c.star, c.path, c.poly, 0}, 1)) << "n " << c.n;
    }
}

// The size said before a file is written: exact where the columns follow from the degrees,
// else at least the file and within 10 % of it, from the degrees on sparse networks as a batch
// holds them (mean degree 3 and 6, hubs of degree 40 among them), by counting the lines on a
// dense one, and from the degrees alone (no counting) on the sparse ones.
TEST_F(LogRegTest, TheSizeSaidFirstIsTheFileOrWithinATenthAboveIt) {
    RandomGenerator rng(5);
    struct Case {
        int n;
        double meanDegree;
        int attributes;
        LogRegStops stops;
        bool exact;
    };
    // Only the first case, with no path or polygon stop and no attributes, is expected to be
    // exact.
    const Case cases[] = {{300, 3, 0, {.Star = 3, .NestedStar = 2}, true},
                          {300, 3, 1, {.Star = 2, .Path = 3, .Poly = 3}, false},
                          {500, 6, 2, {.Star = 4, .Path = 3, .Poly = 3, .NestedStar = 3}, false},
                          {1000, 3, 1, {.Star = 2, .Path = 3, .Poly = 2}, false},
                          {40, 12, 1, {.Star = 3, .Path = 3, .Poly = 3}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("n " + std::to_string(c.n) + ", mean degree " + std::to_string(c.meanDegree));
        TStaticSocioNet net;
        net.SizeFor(c.n, c.attributes);
        // Ties are drawn until the count reaches meanDegree * n / 2, for example 450 for n = 300
        // at mean degree 3. A self pair or an existing tie adds nothing, so the loop simply draws
        // again.
        while (net.Adjacency.TieCount() < static_cast<std::int64_t>(c.meanDegree * c.n / 2))
            net.Adjacency.AddTie(static_cast<NodeId>(rng.UniformInt(c.n)) + 1, static_cast<NodeId>(rng.UniformInt(c.n)) + 1);
        // Nodes 1 to 3 become hubs of degree 40, or n - 1 when the network is smaller (39 for n =
        // 40).
        for (NodeId hub = 1; hub <= 3; ++hub)
            while (net.Degree(hub) < 40 && net.Degree(hub) < c.n - 1)
                net.Adjacency.AddTie(hub, static_cast<NodeId>(rng.UniformInt(c.n)) + 1);
        for (int r = 1; r <= c.attributes; ++r)
            for (int v = 1; v <= c.n; ++v) net.Attributes[r][v] = static_cast<std::uint8_t>(rng.UniformInt(2));
        {
            // The lines are written straight from the in-memory net, bypassing the input files.
            TextWriter out(folder_.File("SLogReg1.txt"), "SLogReg1.txt");
            Progress progress;
            WriteLogRegLines(net, c.stops, out, progress);
            out.Close();
        }
        const auto actual = static_cast<std::uint64_t>(std::filesystem::file_size(folder_.File("SLogReg1.txt")));
        // The estimate is taken with kCountedLogRegDyads and with 0 as the last argument. The
        // dense case, mean degree 12, skips 0.
        for (const std::int64_t counted : {kCountedLogRegDyads, std::int64_t{0}}) {
            if (counted == 0 && c.meanDegree > 6) continue;  // no figure within a tenth from the degrees
            const std::uint64_t said = LogRegFileSize(net, c.stops, counted);
            if (c.exact) {
                EXPECT_EQ(said, actual);
            } else {
                EXPECT_GE(said, actual);
                EXPECT_LE(static_cast<double>(said), 1.1 * static_cast<double>(actual));
            }
        }
    }
}

// Before the batch writes it says the size of its files, the figure the files then have; above
// 10 GB it asks whether to go on. An input it cannot read leaves the task to say so.
TEST_F(LogRegTest, TheBatchSaysItsSizeFirstAndAsksAboveTenGigabytes) {
    folder_.Write("SNet1.txt", kHouseNet);
    folder_.Write("SNet2.txt", kHouseNet);
    folder_.Write("att.txt", kHouseAtt);
    // Folder is set here because AskBefore is called directly, not through Run.
    const LogRegInputs inputs = [&] {
        LogRegInputs in = Inputs(2, 3, 3, 3);
        in.Folder = folder_.Path();
        return in;
    }();
    // The question is asked before the run, and its figure must then equal the sizes of the two
    // files written.
    const std::optional<TaskQuestion> question = AskBefore(inputs);
    Run(Inputs(2, 3, 3, 3));
    const auto bytes = std::filesystem::file_size(folder_.File("SLogReg1.txt")) +
                       std::filesystem::file_size(folder_.File("SLogReg2.txt"));
    ASSERT_TRUE(question.has_value());
    EXPECT_EQ(question->Facts,
              std::vector<std::string>{"The 2 LogReg files will take " + std::to_string(bytes) + " bytes (" +
                                       std::to_string(bytes) + " bytes)"});
    // Below the limit there is nothing to ask, only the fact.
    EXPECT_TRUE(question->Question.empty());

    folder_.Write("SNet1.txt", CrLf({"NONODE 1000000", ""}));
    folder_.Write("att0.txt", CrLf({"ATTS: 0"}));
    LogRegInputs large = inputs;
    large.Count = 1;
    large.AttFile = "att0.txt";
    large.StarStop = large.PathStop = large.PolyStop = 0;
    const std::optional<TaskQuestion> asked = AskBefore(large);
    ASSERT_TRUE(asked.has_value());
    // A million nodes with no stops and no attributes comes to 8888887111104 bytes, shown as "8.9
    // TB".
    EXPECT_EQ(asked->Facts, std::vector<std::string>{"The 1 LogReg file will take 8.9 TB (8888887111104 bytes)"});
    EXPECT_EQ(asked->Question, "Write them?");

    // An unreadable network gives no question; the task reports the error itself when it runs.
    folder_.Write("SNet1.txt", "NONODE x\r\n");
    EXPECT_FALSE(AskBefore(inputs).has_value());
    EXPECT_EQ(FormatBytes(999), "999 bytes");
    // 1.94 billion bytes is shown with one decimal; 380 billion bytes is shown with none.
    EXPECT_EQ(FormatBytes(1'940'000'000), "1.9 GB");
    EXPECT_EQ(FormatBytes(380'000'000'000), "380 GB");
}

// A file that cannot fit on the working folder's disk is refused before it is created, with
// both figures: a million nodes would write about 9 TB.
TEST_F(LogRegTest, AFileLargerThanTheFreeSpaceIsRefusedBeforeItIsWritten) {
    // For a million nodes the bound is the 499,999,500,000 dyads times 20 bytes each.
    EXPECT_EQ(LogRegSizeBound(1'000'000, {}, 0), 499'999'500'000ull * 20);  // "i j t " and CR LF, 7-digit nodes
    EXPECT_GE(LogRegSizeBound(10, {.Star = 3, .NestedStar = 2}, 1), 45u * (3 + 3 + 2 + 4 + 3 + 24 + 10 * 3 + 2));
    try {
        // A size of 5000 against 1000 bytes already there needs 4000 more, and 3999 free bytes is
        // one too few. With 4000 free it passes; with 6000 already there nothing more is needed.
        CheckLogRegSpace("SLogReg1.txt", 5000, 1000, 3999);
        ADD_FAILURE() << "no error";
    } catch (const InputError& error) {
        EXPECT_EQ(error.DisplayText(), "SLogReg1.txt may need 4000 bytes more on the disk; 3999 bytes are free\nSLogReg1.txt");
    }
    EXPECT_NO_THROW(CheckLogRegSpace("SLogReg1.txt", 5000, 1000, 4000));
    EXPECT_NO_THROW(CheckLogRegSpace("SLogReg1.txt", 5000, 6000, 0));

    // The refusal can only be seen on a disk too small for the bound.
    if (std::filesystem::space(folder_.Path()).available >= LogRegSizeBound(1'000'000, {}, 0))
        GTEST_SKIP() << "this disk holds 10 TB";
    folder_.Write("SNet1.txt", CrLf({"NONODE 1000000", ""}));
    folder_.Write("att.txt", CrLf({"ATTS: 0"}));
    try {
        Run(Inputs(1, 0, 0, 0));
        ADD_FAILURE() << "no error";
    } catch (const InputError& error) {
        EXPECT_NE(error.Message().find("SLogReg1.txt may need 8888887111104 bytes more on the disk; "),
                  std::string::npos)
            << error.Message();
        EXPECT_EQ(error.FileName(), "SLogReg1.txt");
    }
    // The refusal comes before the output file is created.
    EXPECT_FALSE(folder_.Exists("SLogReg1.txt"));
}

TEST_F(LogRegTest, BadInputStopsTheBatchBeforeAnyFile) {
    folder_.Write("SNet1.txt", kHouseNet);
    folder_.Write("att.txt", kHouseAtt);
    // This file, left from an earlier run, must survive every failure below.
    folder_.Write("SLogReg2.txt", "from an earlier run\r\n");
    struct Case {
        std::string net2;
        std::string att;
        std::int32_t star;
        std::string message, file;
        int line;
    };
    for (const auto& c : std::vector<Case>{
             {"", kHouseAtt, 0, "File not found", "SNet2.txt", 0},
             {CrLf({"NONODE 4", "1 x"}), kHouseAtt, 0, "Invalid numeric input", "SNet2.txt", 2},
             {CrLf({"NONODE 4", "1 5"}), kHouseAtt, 0, "", "SNet2.txt", 2},
             {CrLf({"NONODE 4", "2 2"}), kHouseAtt, 0, "", "SNet2.txt", 2},
             {CrLf({"NONODE 0"}), kHouseAtt, 0, "", "SNet2.txt", 1},
             {kHouseNet, CrLf({"ATTS: -1"}), 0, "The attribute count -1 must not be negative", "att.txt", 1},
             {kHouseNet, CrLf({"ATTS: 1", "1", "2"}), 0, "Attribute value 2 of node 2 is not 0 or 1", "att.txt", 3},
             {kHouseNet, CrLf({"ATTS: 1", "1", "-1"}), 0, "Attribute value -1 of node 2 is not 0 or 1", "att.txt", 3},
             {kHouseNet, kHouseAtt, 5, "The star stop size 5 is above the node count 4", "SNet1.txt", 0}}) {
        // SNet2.txt is removed first, so the case with empty net2 tests a missing file.
        std::filesystem::remove(folder_.File("SNet2.txt"));
        if (!c.net2.empty()) folder_.Write("SNet2.txt", c.net2);
        folder_.Write("att.txt", c.att);
        // SLogReg1.txt is rewritten on each round, so each case checks it afresh.
        folder_.Write("SLogReg1.txt", "from an earlier run\r\n");
        try {
            Run(Inputs(2, c.star, 0, 0));
            ADD_FAILURE() << c.message;
        } catch (const VellamyError& error) {
            if (!c.message.empty()) {
            EXPECT_EQ(error.Message(), c.message);
        }
            EXPECT_EQ(error.FileName(), c.file) << error.Message();
            EXPECT_EQ(error.Line(), c.line) << error.Message();
        }
        // Every network is checked before the first file is written.
        EXPECT_EQ(folder_.Read("SLogReg1.txt"), "from an earlier run\r\n") << c.message;
        EXPECT_EQ(folder_.Read("SLogReg2.txt"), "from an earlier run\r\n") << c.message;
    }
}

}  // namespace
}  // namespace vellamy

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "io/Errors.h"
#include "support/TempFolder.h"
#include "progress/Progress.h"
#include "tasks/SimulateTask.h"

namespace vellamy {
namespace {

using testing::CrLf;

// gtest builds a fresh fixture for each test, so each test gets its own TempFolder and never sees
// another test's files.
class SimulationRunTest : public ::testing::Test {
protected:
    // A model on `n` nodes: edge, 2-star and triangle, no attribute.
    void WriteParams(int n, int burnIn, int steps, int samples, const std::string& edgeLine = "EDGE:      -1.0") {
        folder_.Write("SParams.evn", CrLf({"NODES " + std::to_string(n), "BURN  " + std::to_string(burnIn),
                                           "STEPS " + std::to_string(steps), "SAMPL " + std::to_string(samples),
                                           "ATTRS 0", edgeLine, "STARS:     -0.1", "PATHS:     ",
                                           "POLYS:     0.2"}));
    }
    // Folder is always overwritten with the fixture's folder, whatever the caller set. The local
    // Progress is never asked to stop.
    TaskResult Run(SimulateInputs inputs = {}, std::uint64_t seed = 77) {
        inputs.Folder = folder_.Path();
        Progress progress;
        return RunSimulate(inputs, seed, progress);
    }
    std::vector<std::string> Lines(const std::string& name) {
        std::vector<std::string> lines;
        std::string text = folder_.Read(name);
        // Splits on CRLF only and drops any text after the last CRLF, so a torn tail never shows
        // up as a line. For example, "a\r\n\r\n" gives {"a", ""}.
        for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }
    testing::TempFolder folder_;
};

TEST_F(SimulationRunTest, WritesNetworkFilesAndAppendsStatisticsLines) {
    WriteParams(12, 500, 50, 3);
    // An earlier line checks that the run appends rather than truncates. It stays at stats[0], so
    // sample k's line is stats[k].
    folder_.Write("SStats.evn", "earlier run\r\n");
    SimulateInputs inputs;
    // Stop sizes of 3 add the star3, path3 and poly3 columns, which the diagnostics below must
    // also list.
    inputs.StarStop = 3;
    inputs.PathStop = 3;
    inputs.PolyStop = 3;
    const TaskResult result = Run(inputs);
    EXPECT_EQ(result.Seed, 77u);
    EXPECT_EQ(result.FileNames(),
              (std::vector<std::string>{"SStats.evn", "STerms.txt", "SNet1.txt", "SNet2.txt", "SNet3.txt",
                                        "SDiag.txt"}));
    auto stats = Lines("SStats.evn");
    // One earlier line plus three sample lines.
    ASSERT_EQ(stats.size(), 4u);
    EXPECT_EQ(stats[0], "earlier run");
    // The diagnostics cover this run's lines alone: ties, star2, star3, path3, poly3.
    const std::string diagnostics = folder_.Read("SDiag.txt");
    EXPECT_NE(diagnostics.find(" chain diagnostics of SStats.evn lines 2-4\r\n"), std::string::npos) << diagnostics;
    for (const char* statistic : {"ties", "star2", "star3", "path3", "poly3"})
        EXPECT_NE(diagnostics.find(std::string("\r\n1 ") + statistic + " 3 "), std::string::npos) << statistic;
    for (int k = 1; k <= 3; ++k) {
        auto net = Lines("SNet" + std::to_string(k) + ".txt");
        ASSERT_GE(net.size(), 2u);
        EXPECT_EQ(net.front(), "NONODE 12");
        EXPECT_EQ(net.back(), "") << "a network file ends with an empty line";
        // Ties in dyad order, each "i j" with i < j.
        std::pair<int, int> previous{0, 0};
        // Entries 1..size-2 are ties: the header and the trailing empty entry are skipped, so the
        // tie count is size-2.
        for (std::size_t l = 1; l + 1 < net.size(); ++l) {
            int i = 0, j = 0;
            ASSERT_EQ(std::sscanf(net[l].c_str(), "%d %d", &i, &j), 2);
            EXPECT_LT(i, j);
            // std::pair compares lexicographically, so strictly increasing pairs mean dyad order
            // with no repeated tie.
            EXPECT_LT(previous, std::make_pair(i, j));
            previous = {i, j};
        }
        // The line's tie count is the file's; the shape is "E /s2 s3 / p3 / t3 ".
        const std::string& line = stats[k];
        // For example, a file of 10 entries (header, 8 ties, empty line) must start its statistics
        // line with "8".
        EXPECT_EQ(line.substr(0, line.find(' ')), std::to_string(net.size() - 2));
        int e, s2, s3, p3, t3;
        char tail[8] = {};
        // Exactly five conversions are required: %7s must find nothing after t3, so the line
        // carries no extra field. The array size bounds what %7s may write.
        ASSERT_EQ(std::sscanf(line.c_str(), "%d /%d %d / %d / %d %7s", &e, &s2, &s3, &p3, &t3, tail), 5) << line;
        EXPECT_EQ(line.back(), ' ');
    }
}

TEST_F(SimulationRunTest, DefaultStopSizesAndStatsOnly) {
    WriteParams(6, 100, 10, 2);
    folder_.Write("SStats.evn", "");
    // A stale network file checks that SaveNets=false leaves existing network files untouched.
    folder_.Write("SNet1.txt", "keep me");
    SimulateInputs inputs;
    inputs.SaveNets = false;
    EXPECT_EQ(Run(inputs).FileNames(), (std::vector<std::string>{"SStats.evn", "STerms.txt", "SDiag.txt"}));
    auto stats = Lines("SStats.evn");
    ASSERT_EQ(stats.size(), 2u);
    // With default stop sizes no star, path or poly values are written, so only the separators
    // follow the tie count.
    for (const auto& line : stats) EXPECT_EQ(line.substr(line.find(' ')), " // / ");
    EXPECT_EQ(folder_.Read("SNet1.txt"), "keep me");
    EXPECT_FALSE(folder_.Exists("SNet2.txt"));
}

TEST_F(SimulationRunTest, SampleStepsZeroRepeatsTheBurnInNetwork) {
    // Zero sample steps: every sample repeats the burn-in network, so the files compare byte for
    // byte.
    WriteParams(8, 300, 0, 3);
    folder_.Write("SStats.evn", "");
    Run();
    EXPECT_EQ(folder_.Read("SNet1.txt"), folder_.Read("SNet2.txt"));
    EXPECT_EQ(folder_.Read("SNet2.txt"), folder_.Read("SNet3.txt"));
}

TEST_F(SimulationRunTest, SameSeedSameFiles) {
    WriteParams(10, 200, 20, 2);
    // first keeps round 0's statistics file and two network files. Round 1, with the same seed 99,
    // must reproduce them exactly.
    std::string first[3];
    for (int round = 0; round < 2; ++round) {
        // Emptying the statistics file each round stops round 1 from appending after round 0's
        // lines.
        folder_.Write("SStats.evn", "");
        Run({}, 99);
        std::string now[3] = {folder_.Read("SStats.evn"), folder_.Read("SNet1.txt"), folder_.Read("SNet2.txt")};
        if (round == 0)
            std::copy(now, now + 3, first);
        else
            for (int f = 0; f < 3; ++f) EXPECT_EQ(now[f], first[f]);
    }
}

TEST_F(SimulationRunTest, MissingStatisticsFileStopsBeforeAnyOutput) {
    // A sample count of 0 must fail on the missing file too, not only a count that would write
    // lines.
    for (int samples : {0, 2}) {
        WriteParams(6, 100, 10, samples);
        try {
            Run();
            ADD_FAILURE();
        } catch (const FileError& error) {
            // DisplayText puts the file name after the message, separated by a newline.
            EXPECT_EQ(error.DisplayText(), "File not found: looked for in " + folder_.Path().string() +
                                               "; the simulation appends to it and never creates it: it must exist "
                                               "and may be empty (touch SStats.evn)\nSStats.evn");
        }
        EXPECT_FALSE(folder_.Exists("SNet1.txt"));
        // A failed run must not create the statistics file itself.
        EXPECT_FALSE(folder_.Exists("SStats.evn"));
    }
}

TEST_F(SimulationRunTest, SampleCountZeroStillNeedsTheStatisticsFile) {
    WriteParams(6, 100, 10, 0);
    folder_.Write("SStats.evn", "x\r\n");
    // Nothing appended; the terms file is made afresh, with its header alone.
    EXPECT_EQ(Run().FileNames(), std::vector<std::string>{"STerms.txt"});
    // The header is "sample" then the traced names: edge, star2 from STARS -0.1 and triangle from
    // POLYS 0.2.
    EXPECT_EQ(folder_.Read("STerms.txt"), "sample edge star2 triangle\r\n");
    EXPECT_EQ(folder_.Read("SStats.evn"), "x\r\n");
}

TEST_F(SimulationRunTest, RefusedBeforeAnyFileIsTouched) {
    WriteParams(6, 100, 10, 2);
    folder_.Write("SStats.evn", "");
    struct Case {
        std::int32_t star, path, poly;
        std::string message;
    };
    // Each stop size above the node count 6 has its own message. The run is refused before the
    // statistics file or any network file changes.
    for (const auto& c : std::vector<Case>{{7, 0, 0, "The star stop size 7 is above the node count 6"},
                                           {0, 7, 0, "The path stop size 7 is above the node count 6"},
                                           {0, 0, 9, "The poly stop size 9 is above the node count 6"}}) {
        SimulateInputs inputs;
        // The comma operator sets all three stop sizes in one statement.
        inputs.StarStop = c.star, inputs.PathStop = c.path, inputs.PolyStop = c.poly;
        try {
            Run(inputs);
            ADD_FAILURE() << c.message;
        } catch (const VellamyError& error) {
            EXPECT_EQ(error.Message(), c.message);
        }
        EXPECT_EQ(folder_.Read("SStats.evn"), "");
        EXPECT_FALSE(folder_.Exists("SNet1.txt"));
    }
    // Every size up to the node count itself is counted.
    SimulateInputs inputs;
    // A size equal to the node count is accepted: the bound is inclusive.
    inputs.StarStop = 6, inputs.PathStop = 6, inputs.PolyStop = 6;
    Run(inputs);
    EXPECT_EQ(Lines("SStats.evn").size(), 2u);
}

TEST_F(SimulationRunTest, DoubleToggleStartsWithLineSixTiesAndKeepsThem) {
    WriteParams(9, 200, 20, 2, "TIES:      7");
    folder_.Write("SStats.evn", "");
    SimulateInputs inputs;
    inputs.Toggle = ToggleType::Double;
    Run(inputs);
    // Every line keeps exactly 7 ties and has no other columns.
    for (const auto& line : Lines("SStats.evn")) EXPECT_EQ(line, "7 // / ");
    // Header, seven ties and the trailing empty entry make 9 entries.
    EXPECT_EQ(Lines("SNet2.txt").size(), 9u);
    // The fewest and the most ties a double toggle can keep on 36 dyads.
    for (const std::string ties : {"1", "35"}) {
        WriteParams(9, 200, 20, 2, "TIES:      " + ties);
        folder_.Write("SStats.evn", "");
        Run(inputs);
        for (const auto& line : Lines("SStats.evn")) EXPECT_EQ(line, ties + " // / ");
    }

    for (const char* bad : {"TIES:      0", "TIES:      36"}) {
        WriteParams(9, 200, 20, 2, bad);
        try {
            Run(inputs);
            ADD_FAILURE() << bad;
        } catch (const InputError& error) {
            EXPECT_EQ(error.Message(),
                      std::string("In double-toggle mode line 6 must hold the number of ties of the start network, "
                                  "1..35; it holds ") +
                          std::string(bad + 11));
            EXPECT_EQ(error.Line(), 6);
        }
    }
}

// A burn-in under ten sweeps of the step's proposals warns that the chain may not have settled:
// N(N-1)/2 dyads for a single toggle, max(start ties, N) for a double toggle; at the limit, none.
TEST_F(SimulationRunTest, AShortBurnInWarnsThatTheChainMayNotSettle) {
    struct Case {
        int burnIn;
        const char* line6;
        bool doubleToggle;
        const char* warning;  // empty: none
    };
    // N=9. A single toggle needs 10 x 9*8/2 = 360, so 359 warns and 360 does not. A double toggle
    // with 7 ties uses max(7, 9) = 9, so the limit is 90. With 30 ties it uses max(30, 9) = 30, so
    // the limit is 300.
    const Case cases[] = {
        {359, "EDGE:      -1.0", false,
         "The burn-in of 359 steps is shorter than 10 x N(N-1)/2 = 360 proposals: the chain may not have settled by "
         "its first sample"},
        {360, "EDGE:      -1.0", false, ""},
        {89, "TIES:      7", true,
         "The burn-in of 89 steps is shorter than 10 x max(start ties, N) = 90 proposals: the chain may not have "
         "settled by its first sample"},
        {90, "TIES:      7", true, ""},
        {299, "TIES:      30", true,
         "The burn-in of 299 steps is shorter than 10 x max(start ties, N) = 300 proposals: the chain may not have "
         "settled by its first sample"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.burnIn);
        WriteParams(9, c.burnIn, 5, 1, c.line6);
        folder_.Write("SStats.evn", "");
        SimulateInputs inputs;
        inputs.Toggle = c.doubleToggle ? ToggleType::Double : ToggleType::Single;
        const TaskResult result = Run(inputs);
        // An empty warning string means the run must return no warnings at all.
        EXPECT_EQ(result.Warnings, std::string(c.warning).empty() ? std::vector<std::string>{}
                                                                  : std::vector<std::string>{c.warning});
    }
}

// A stop in the middle of a run keeps the lines of the samples before it, whole and as the
// same run without a stop writes them, and nothing of the sample it interrupted.
TEST_F(SimulationRunTest, StopInTheMiddleKeepsTheLinesBeforeIt) {
    const int samples = 200;
    // No burn-in and 20000 steps per sample make each sample long compared with the stopper's 200
    // µs polling.
    WriteParams(30, 0, 20000, samples);
    SimulateInputs inputs;
    inputs.SaveNets = false;
    inputs.StarStop = 3;
    folder_.Write("SStats.evn", "");
    Run(inputs);
    // whole is the reference run with seed 77, the same seed used for the stopped run below.
    const auto whole = Lines("SStats.evn");
    ASSERT_EQ(whole.size(), static_cast<std::size_t>(samples));

    folder_.Write("SStats.evn", "");
    // Set by hand because RunSimulate is called directly here, not through the fixture's Run.
    inputs.Folder = folder_.Path();
    Progress progress;
    // Polls progress until half the run is reported, then requests a stop, which must make
    // RunSimulate throw TaskStopped.
    std::thread stopper([&progress] {
        while (progress.Fraction() < 0.5) std::this_thread::sleep_for(std::chrono::microseconds(200));
        progress.RequestStop();
    });
    EXPECT_THROW(RunSimulate(inputs, 77, progress), TaskStopped);
    // Joined before the file is read, so the stopper thread never outlives progress.
    stopper.join();
    const std::string text = folder_.Read("SStats.evn");
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << "only whole lines";
    const auto kept = Lines("SStats.evn");
    // At least 200/2 - 1 = 99 lines must survive, and fewer than all 200.
    EXPECT_GE(kept.size(), static_cast<std::size_t>(samples / 2 - 1));
    EXPECT_LT(kept.size(), static_cast<std::size_t>(samples));
    // Each kept line must equal the reference run's line, because both runs use seed 77.
    for (std::size_t k = 0; k < kept.size(); ++k) ASSERT_EQ(kept[k], whole[k]) << "sample " << k + 1;
}

}  // namespace
}  // namespace vellamy

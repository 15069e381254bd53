// A run from a start network: every chain begins with its ties, its node count must be the
// parameter file's, and double toggles keep its tie count (telling when line 6 says another).
#include <gtest/gtest.h>

#include "io/Errors.h"
#include "progress/Progress.h"
#include "sim/TSSimNet.h"
#include "support/TempFolder.h"

namespace vellamy {
namespace {

using testing::CrLf;

class StartNetworkTest : public ::testing::Test {
protected:
    void WriteParams(int nodes, int burnIn, int steps, const std::string& line6) {
        folder_.Write("SParams.evn", CrLf({"NODES " + std::to_string(nodes), "BURN  " + std::to_string(burnIn),
                                           "STEPS " + std::to_string(steps), "SAMPL 6", "ATTRS 0",
                                           "LINE6:     " + line6, "STARS:     -0.1", "PATHS:     ", "POLYS:     0.3"}));
        folder_.Write("SStats.evn", "");
    }
    // Three chains with seed 9. The run is returned so tests can read its Warnings. A missing
    // start file must throw from here.
    TSSimNet Run(bool doubleToggle, const std::string& start = "Start.txt") {
        TSSimNet run;
        run.ParamFilePath = folder_.File("SParams.evn");
        run.ParamFileName = "SParams.evn";
        run.StatsFilePath = folder_.File("SStats.evn");
        run.NetFileFolder = folder_.Path().string();
        run.DoubleToggle = doubleToggle;
        run.StartNetPath = folder_.File(start);
        run.StartNetName = start;
        run.Chains = 3;
        Progress progress;
        run.RunSimulation(9, progress);
        return run;
    }
    testing::TempFolder folder_;
};

// 8 nodes and 7 ties, ending with an empty line; 8 nodes give 8*7/2 = 28 dyads.
const std::string kStart = CrLf({"NONODE 8", "1 2", "1 3", "2 3", "4 5", "5 6", "6 8", "7 8", ""});

TEST_F(StartNetworkTest, EveryChainStartsFromIt) {
    WriteParams(8, 0, 0, "-1.0");  // no step: every sample is the start network
    folder_.Write("Start.txt", kStart);
    const TSSimNet run = Run(false);
    EXPECT_TRUE(run.Warnings.empty());
    // Each of the six files must equal the start file byte for byte, so the writer reproduces this
    // exact format.
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(folder_.Read("SNet" + std::to_string(k) + ".txt"), kStart) << k;
}

TEST_F(StartNetworkTest, DoubleTogglesKeepItsTieCountAndSayWhenLineSixDiffers) {
    WriteParams(8, 100, 20, "10");
    folder_.Write("Start.txt", kStart);
    const TSSimNet run = Run(true);
    ASSERT_EQ(run.Warnings.size(), 1u);
    EXPECT_EQ(run.Warnings[0],
              "The start network Start.txt has 7 ties; line 6 of SParams.evn says 10: double toggles keep the start "
              "network's 7");
    const std::string stats = folder_.Read("SStats.evn");
    std::size_t lines = 0;
    // Counts CRLFs: six samples must give six lines.
    for (std::size_t at = 0; (at = stats.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
    EXPECT_EQ(lines, 6u);
    for (std::size_t at = 0; at < stats.size(); at = stats.find("\r\n", at) + 2) EXPECT_EQ(stats.substr(at, 3), "7 /");
    WriteParams(8, 100, 20, "7");
    EXPECT_TRUE(Run(true).Warnings.empty());
}

TEST_F(StartNetworkTest, RefusesAnotherNodeCountAndADoubleToggleWithoutAMove) {
    WriteParams(9, 0, 0, "-1.0");
    folder_.Write("Start.txt", kStart);
    try {
        Run(false);
        FAIL() << "a start network of 8 nodes for 9";
    } catch (const InputError& error) {
        // The error is attributed to the start network's file, not the parameter file.
        EXPECT_EQ(error.Message(), "The start network has 8 nodes; the parameter file SParams.evn has 9");
        EXPECT_EQ(error.FileName(), "Start.txt");
    }
    WriteParams(8, 0, 0, "3");
    folder_.Write("Empty.txt", CrLf({"NONODE 8", ""}));
    try {
        Run(true, "Empty.txt");
        FAIL() << "double toggles from a network without ties";
    } catch (const InputError& error) {
        // 28 dyads on 8 nodes bound the start network to 1..27 ties.
        EXPECT_EQ(error.Message(), "Double toggles move ties: the start network must have 1..27 ties; it has 0");
        EXPECT_EQ(error.FileName(), "Empty.txt");
    }
    EXPECT_THROW(Run(false, "Missing.txt"), VellamyError);
}

}  // namespace
}  // namespace vellamy

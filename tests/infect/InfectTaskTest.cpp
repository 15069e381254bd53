#include "tasks/InfectTask.h"

#include <gtest/gtest.h>

#include "infect/InfectFixture.h"
#include "io/Errors.h"
#include "io/TextReader.h"
#include "progress/Progress.h"

namespace vellamy {
namespace {

using testing::CrLf;
using testing::InfectSettings;

class InfectTask : public ::testing::Test {
protected:
    // Networks 1..nets all hold `cnet`.
    void Write(const InfectSettings& s, const std::string& cnet) {
        testing::WriteInputs(folder_, s, cnet);
        for (int k = 2; k <= s.Nets; ++k) folder_.Write("CNet" + std::to_string(k) + ".txt", cnet);
    }
    TaskResult Run(std::uint64_t seed = 1) {
        Progress progress;
        TaskResult result = RunInfect({.Folder = folder_.Path()}, seed, progress);
        EXPECT_EQ(progress.Fraction(), 1.0);
        return result;
    }
    testing::TempFolder folder_;
};

// The path 1-2-3 over one period at a rate that infects everyone, and no mutation: every run
// infects 3 nodes at distance 0, so every line is known.
TEST_F(InfectTask, WritesTheDistanceFilesAndTheSummaryByteForByte) {
    const std::string path = testing::CNetText({0, 5}, {{1, 2, 0, 5}, {2, 3, 0, 5}});
    Write({.Nets = 2, .Runs = 3, .Rate = "1000", .MutationRate = "0"}, path);
    EXPECT_EQ(Run().Files, (std::vector<std::string>{"PWDist1.txt", "PWDist2.txt", "pwmeta.txt"}));
    const std::string runLine = " 0.00  0.00 3\r\n";
    EXPECT_EQ(folder_.Read("PWDist1.txt"), runLine + runLine + runLine);
    EXPECT_EQ(folder_.Read("PWDist2.txt"), runLine + runLine + runLine);
    EXPECT_EQ(folder_.Read("pwmeta.txt"), CrLf({"    3  0.00  0.00", "    3  0.00  0.00", "", "  3.00   0.00",
                                                "  0.00   0.00", "  0.00   0.00"}));

    // One network: the variances across networks are 0/0.
    Write({.Nets = 1, .Runs = 2, .Rate = "1000", .MutationRate = "0"}, testing::CNetText({0, 5}, {}));
    Run();
    EXPECT_EQ(folder_.Read("PWDist1.txt"), " 0.00  0.00 0\r\n 0.00  0.00 0\r\n");
    EXPECT_EQ(folder_.Read("pwmeta.txt"),
              CrLf({"    1  0.00  0.00", "", "  1.00    Nan", "  0.00    Nan", "  0.00    Nan"}));
}

TEST_F(InfectTask, AveragesTheRunsOfEachNetwork) {
    Write({.Nodes = 8, .Nets = 2, .Runs = 4, .EndTime = 40, .Rate = "0.7", .MutationRate = "0.01"},
          testing::RandomCNetText(8, 12, 0.5, 4));
    EXPECT_EQ(Run(8).Seed, 8u);
    const std::string first = folder_.Read("pwmeta.txt");
    // Each network line is the average of its runs' lines.
    for (int k = 1; k <= 2; ++k) {
        TextReader runs(folder_.File("PWDist" + std::to_string(k) + ".txt"), "PWDist");
        double mean = 0, variance = 0;
        for (int m = 0; m < 4; ++m) {
            mean += runs.ReadReal();
            variance += runs.ReadReal();
            runs.SkipLine();
        }
        EXPECT_TRUE(runs.AtEnd());
        TextReader meta(folder_.File("pwmeta.txt"), "pwmeta.txt");
        for (int line = 1; line < k; ++line) meta.SkipLine();
        meta.ReadReal();
        EXPECT_NEAR(meta.ReadReal(), mean / 4, 0.006);
        EXPECT_NEAR(meta.ReadReal(), variance / 4, 0.006);
    }
    // The same seed writes the same files.
    Run(8);
    EXPECT_EQ(folder_.Read("pwmeta.txt"), first);
}

TEST_F(InfectTask, ChecksEveryInputBeforeTheFirstRun) {
    const std::string good = testing::CNetText({0, 5}, {{1, 2, 0, 5}});
    struct Case {
        std::string name, file, text, message;
    };
    const std::vector<Case> cases = {
        {"converter missing", "InfNodeConverter.txt", "", "File not found"},
        {"second network missing", "CNet2.txt", "", "File not found"},
        {"second network bad", "CNet2.txt", CrLf({"1", " 0.0", " 5.0", "1 9 0.00 5.00"}),
         "The tie record names node 9 outside 1..3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write({.Nets = 2, .Rate = "1000"}, good);
        if (c.text.empty())
            std::filesystem::remove(folder_.Path() / c.file);
        else
            folder_.Write(c.file, c.text);
        try {
            Run();
            ADD_FAILURE() << "no error";
        } catch (const VellamyError& error) {
            EXPECT_EQ(error.Message(), c.message);
            EXPECT_EQ(error.FileName(), c.file);
        }
        EXPECT_FALSE(folder_.Exists("PWDist1.txt"));
        EXPECT_FALSE(folder_.Exists("pwmeta.txt"));
    }
}

TEST_F(InfectTask, StopsBetweenRuns) {
    Write({.Nets = 1, .Runs = 2, .Rate = "1000"}, testing::CNetText({0, 5}, {{1, 2, 0, 5}}));
    Progress progress;
    progress.RequestStop();
    EXPECT_THROW(RunInfect({.Folder = folder_.Path()}, 1, progress), TaskStopped);
}

}  // namespace
}  // namespace vellamy

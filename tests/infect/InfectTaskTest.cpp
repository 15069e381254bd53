/*
 * Tests RunInfect, the task that reads every input from a folder and runs the spread and sequence
 * stages for each run of each network. It writes a distance file per network, IOut sequence files,
 * IOutExt files for marked runs and the summary pwmeta.txt. The tests check exact bytes where the
 * outcome is fixed and relate pwmeta.txt to the distance files. They also require that bad input
 * stops the task before any output, that sequence options and job counts leave the distance
 * results unchanged, and that a requested stop ends the task.
 */
#include "tasks/InfectTask.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "infect/InfectFixture.h"
#include "io/Errors.h"
#include "io/TextReader.h"
#include "io/TextWriter.h"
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
        // WriteInputs writes CNet1.txt; the loop copies the same text to CNet2.txt and onward, up
        // to CNet<Nets>.txt.
        for (int k = 2; k <= s.Nets; ++k) folder_.Write("CNet" + std::to_string(k) + ".txt", cnet);
    }
    TaskResult Run(std::uint64_t seed = 1) {
        Progress progress;
        TaskResult result = RunInfect({.Folder = folder_.Path()}, seed, progress);
        // A completed task must leave the progress fraction at exactly 1.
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
    // The names come in a fixed order: the distance files by network, then one IOut file per run,
    // network by network, then pwmeta.txt last. For 2 networks of 3 runs, IOut1-1 is at index 2
    // and IOut2-3 at index 7.
    const auto files = Run().FileNames();
    ASSERT_GE(files.size(), 3u + 6u);
    EXPECT_EQ(std::vector<std::string>(files.begin(), files.begin() + 2),
              (std::vector<std::string>{"PWDist1.txt", "PWDist2.txt"}));
    EXPECT_EQ(files[2], "IOut1-1.txt");
    EXPECT_EQ(files[7], "IOut2-3.txt");
    EXPECT_EQ(files.back(), "pwmeta.txt");
    const std::string runLine = " 0.00  0.00 3\r\n";
    EXPECT_EQ(folder_.Read("PWDist1.txt"), runLine + runLine + runLine);
    EXPECT_EQ(folder_.Read("PWDist2.txt"), runLine + runLine + runLine);
    // The summary has one line per network, then an empty line and three lines, each giving a mean
    // over the networks and its variance. The leading 3 in each network line matches the 3 nodes
    // every run infects here. Below, it is 1 when only the isolated index case is infected.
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
    // The result reports the seed the task ran with.
    EXPECT_EQ(Run(8).Seed, 8u);
    const std::string first = folder_.Read("pwmeta.txt");
    // Each network line is the average of its runs' lines.
    for (int k = 1; k <= 2; ++k) {
        TextReader runs(folder_.File("PWDist" + std::to_string(k) + ".txt"), "PWDist");
        double mean = 0, variance = 0;
        for (int m = 0; m < 4; ++m) {
            // Each run line starts with its mean and variance; SkipLine drops the distance counts
            // after them.
            mean += runs.ReadReal();
            variance += runs.ReadReal();
            runs.SkipLine();
        }
        EXPECT_TRUE(runs.AtEnd());
        TextReader meta(folder_.File("pwmeta.txt"), "pwmeta.txt");
        for (int line = 1; line < k; ++line) meta.SkipLine();
        meta.ReadReal();
        // The tolerance of 0.006 covers both files rounding their values to two decimals.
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
        // An empty text means the file is deleted instead of written.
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
        // Neither file may exist, so every input, the second network included, is checked before
        // the first run writes anything.
        EXPECT_FALSE(folder_.Exists("PWDist1.txt"));
        EXPECT_FALSE(folder_.Exists("pwmeta.txt"));
    }
}

// The sequence files leave the runs' draws alone: the distance files are the same with and
// without them; every run writes its IOut file, the marked runs their IOutExt file too.
TEST_F(InfectTask, WritesTheSequenceFilesOfEveryRunAndTheChainsOfTheMarkedOnes) {
    const InfectSettings settings{.Nodes = 12, .Nets = 3, .Runs = 4, .EndTime = 60, .Rate = "0.3", .MutationRate = "0.01"};
    Write(settings, testing::RandomCNetText(12, 10, 0.4, 5, false, 5));
    auto names = [&](const std::string& prefix) {
        std::set<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.Path()))
            if (entry.path().filename().string().starts_with(prefix))
                found.insert(entry.path().filename().string());
        return found;
    };
    auto distances = [&] {
        std::string text = folder_.Read("pwmeta.txt");
        for (int k = 1; k <= 3; ++k) text += folder_.Read("PWDist" + std::to_string(k) + ".txt");
        return text;
    };
    Progress progress;
    const std::uint64_t seed = 11;
    // With no sequence output, only the 3 distance files and pwmeta.txt are written.
    EXPECT_EQ(RunInfect({.Folder = folder_.Path(), .Sequences = SequenceOutput::None}, seed, progress).FileNames().size(), 4u);
    EXPECT_TRUE(names("IOut").empty());
    const std::string without = distances();

    std::set<std::string> marked;
    // MarkedRuns yields flat zero-based run indices over 3 networks of 4 runs. For example, index
    // 6 names network 2, run 3.
    for (std::int64_t mark : MarkedRuns(seed, 3, 4)) marked.insert(ChainFileName(mark / 4 + 1, mark % 4 + 1));
    const TaskResult extended =
        RunInfect({.Folder = folder_.Path(), .Sequences = SequenceOutput::Extended, .Jobs = 2}, seed, progress);
    EXPECT_EQ(distances(), without);
    EXPECT_EQ(names("IOutExt"), marked);
    // The prefix IOut also matches IOutExt, so each marked run contributes two names: its IOut
    // file and its IOutExt file.
    EXPECT_EQ(names("IOut").size(), 2 * marked.size()) << "the marked runs' sequence files alone";
    EXPECT_EQ(extended.FileNames().size(), 4 + 2 * marked.size());

    // Deleting every IOut and IOutExt file makes the counts below reflect only the next task.
    for (const auto& name : names("IOut")) std::filesystem::remove(folder_.Path() / name);
    const TaskResult all = RunInfect({.Folder = folder_.Path(), .Jobs = 3}, seed, progress);
    EXPECT_EQ(distances(), without);
    EXPECT_EQ(names("IOutExt"), marked);
    // The default output writes an IOut file for each of the 12 runs, plus the IOutExt files of
    // the marked runs.
    EXPECT_EQ(names("IOut").size(), 12 + marked.size());
    EXPECT_EQ(all.FileNames().size(), 4 + 12 + marked.size());

    // Run 3 of network 2 as the task runs it: its generator, its network.
    InfectionNet net = testing::WriteInputs(folder_, settings, folder_.Read("CNet2.txt"));
    net.ReadInfectionParams();
    net.LoadNetFile();
    // The run's generator depends only on the task seed, the network number 2 and the run number
    // 3. This is why a single run can be replayed outside the task.
    RandomGenerator rng(UnitSeed(UnitSeed(seed, 2), 3));
    net.SpreadInfection(rng, progress);
    net.EvolveLineages(rng, progress);
    {
        TextWriter file(folder_.File("expected.txt"), "expected.txt");
        WriteSequenceFile(file, net, SequenceFormat::Phylip, 2, 3);
        file.Close();
    }
    // Matching this Phylip rendering byte for byte shows that Phylip is the format written when
    // none is given.
    EXPECT_EQ(folder_.Read("IOut2-3.txt"), folder_.Read("expected.txt"));

    RunInfect({.Folder = folder_.Path(), .Format = SequenceFormat::Mega}, seed, progress);
    // The Mega header takes the file's base name as its title.
    EXPECT_TRUE(folder_.Read("IOut2-3.txt").starts_with("#mega\r\n!Title IOut2-3;\r\n#N1\r\n"));
}

TEST_F(InfectTask, StopsBetweenRuns) {
    Write({.Nets = 1, .Runs = 2, .Rate = "1000"}, testing::CNetText({0, 5}, {{1, 2, 0, 5}}));
    Progress progress;
    // The stop is requested before the task starts, so RunInfect must throw TaskStopped.
    progress.RequestStop();
    EXPECT_THROW(RunInfect({.Folder = folder_.Path()}, 1, progress), TaskStopped);
}

}  // namespace
}  // namespace vellamy

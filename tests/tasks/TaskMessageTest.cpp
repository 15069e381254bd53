/*
 * Checks the one-line messages a task reports when it finishes or stops: the time it took, the
 * files it wrote and how many warnings it raised. Files of one kind whose names share a stem and
 * differ by a number are counted as a batch. Other files are named one by one, in the order
 * written. The Files helper builds a list of one kind from bare names, so each case fits on a
 * line.
 */
#include "tasks/TaskMessage.h"

#include <gtest/gtest.h>

namespace vellamy {
namespace {

std::vector<OutputFile> Files(FileKind kind, std::initializer_list<const char*> names) {
    std::vector<OutputFile> files;
    for (const char* name : names) files.push_back({kind, name});
    return files;
}

TEST(TaskMessage, BatchesAreCountedAndSingleFilesNamedInTheOrderWritten) {
    std::vector<OutputFile> logReg;
    // 200 files of one kind with stem SLogReg collapse into a count, and 3.14159 seconds is shown
    // with four significant digits as 3.142.
    for (int k = 1; k <= 200; ++k) logReg.push_back({FileKind::LogReg, "SLogReg" + std::to_string(k) + ".txt"});
    EXPECT_EQ(TaskDoneMessage("LogReg", 3.14159, logReg), "LogReg done in 3.142 seconds: 200 LogReg files");

    std::vector<OutputFile> simulation = Files(FileKind::Statistics, {"SStats.evn"});
    for (const OutputFile& net : Files(FileKind::Network, {"SNet1.txt", "SNet2.txt", "SNet3.txt"})) simulation.push_back(net);
    simulation.push_back({FileKind::Diagnostics, "SDiag.txt"});
    // The three SNet files are counted in the place of the first one, between the two single
    // files, so the order in which files were written is kept.
    EXPECT_EQ(DescribeFiles(simulation), "SStats.evn, 3 SNet files, SDiag.txt");
    EXPECT_EQ(DescribeFiles(Files(FileKind::CNet, {"CNet7.txt"})), "CNet7.txt");
    // PWDist1 and PWDist2 form a batch, while x10.txt and x010.txt are named alone although both
    // end in a number after the same stem.
    EXPECT_EQ(DescribeFiles(Files(FileKind::Distances, {"PWDist1.txt", "PWDist2.txt", "pwmeta.3-5.txt", "x10.txt", "x010.txt"})),
              "2 PWDist files, pwmeta.3-5.txt, x10.txt, x010.txt");
    // A batch is one kind: files of another kind with the same stem stand apart.
    EXPECT_EQ(DescribeFiles({{FileKind::Export, "a1.txt"}, {FileKind::Network, "a2.txt"}}), "a1.txt, a2.txt");
    // 12345 seconds is shown in exponent form with the ',' passed as the decimal mark, and an
    // empty file list adds nothing after the time.
    EXPECT_EQ(TaskDoneMessage("Count stats", 12345, {}, ','), "Count stats done in 1,235E4 seconds");
    EXPECT_EQ(TaskDoneMessage("CNet", 0.5, {}), "CNet done in 0.5 seconds");
}

// One warning is singular and two are plural; a stopped run says its files were written, and with
// no files the warnings follow "stopped" directly.
TEST(TaskMessage, WarningsAreCountedAndAStoppedRunNamesWhatItWrote) {
    TaskResult result;
    result.Seconds = 2;
    result.Wrote(FileKind::CNet, "CNet1.txt");
    result.Wrote(FileKind::CNet, "CNet2.txt");
    EXPECT_EQ(TaskDoneMessage("CNet", result), "CNet done in 2 seconds: 2 CNet files");
    EXPECT_EQ(TaskStoppedMessage("CNet", result), "CNet stopped: 2 CNet files written");
    result.Warnings = {"one"};
    EXPECT_EQ(TaskDoneMessage("CNet", result), "CNet done in 2 seconds: 2 CNet files; 1 warning");
    result.Warnings.push_back("two");
    result.Files.clear();
    EXPECT_EQ(TaskStoppedMessage("CNet", result), "CNet stopped; 2 warnings");
}

}  // namespace
}  // namespace vellamy

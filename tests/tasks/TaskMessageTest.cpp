#include "tasks/TaskMessage.h"

#include <gtest/gtest.h>

namespace vellamy {
namespace {

TEST(TaskMessage, BatchesAreCountedAndSingleFilesNamedInTheOrderWritten) {
    std::vector<std::string> logReg;
    for (int k = 1; k <= 200; ++k) logReg.push_back("SLogReg" + std::to_string(k) + ".txt");
    EXPECT_EQ(TaskDoneMessage("LogReg", 3.14159, logReg), "LogReg done in 3.142 seconds: 200 LogReg files");

    const std::vector<std::string> simulation{"SStats.evn", "SNet1.txt", "SNet2.txt", "SNet3.txt", "SDiag.txt"};
    EXPECT_EQ(DescribeFiles(simulation), "SStats.evn, 3 SNet files, SDiag.txt");
    EXPECT_EQ(DescribeFiles({"CNet7.txt"}), "CNet7.txt");
    EXPECT_EQ(DescribeFiles({"PWDist1.txt", "PWDist2.txt", "pwmeta.3-5.txt", "x10.txt", "x010.txt"}),
              "2 PWDist files, pwmeta.3-5.txt, x10.txt, x010.txt");
    EXPECT_EQ(TaskDoneMessage("Count stats", 12345, {}, ','), "Count stats done in 1,235E4 seconds");
    EXPECT_EQ(TaskDoneMessage("CNet", 0.5, {}), "CNet done in 0.5 seconds");
}

}  // namespace
}  // namespace vellamy

// The one start path of every task: the result it fills in, however the run ends.
#include <gtest/gtest.h>

#include <stdexcept>

#include "io/Errors.h"
#include "progress/Progress.h"
#include "support/TempFolder.h"
#include "tasks/Tasks.h"
#include "tasks/WrittenFiles.h"

namespace vellamy {
namespace {

// The workers' files in unit order, also those of a batch that fails halfway.
TEST(TaskStart, WrittenFilesListsWhatTheWorkersWroteInUnitOrderHoweverTheBatchEnds) {
    TaskResult result;
    WrittenFiles written;
    EXPECT_THROW(written.Listing(result,
                                 [&] {
                                     written.Add(3, FileKind::CNet, "CNet3.txt");
                                     written.Add(1, FileKind::CNet, "CNet1.txt");
                                     throw TaskStopped();
                                 }),
                 TaskStopped);
    EXPECT_EQ(result.FileNames(), (std::vector<std::string>{"CNet1.txt", "CNet3.txt"}));
    written.Listing(result, [&] { written.Add(2, FileKind::Distances, "PWDist2.txt"); });
    EXPECT_EQ(result.FileNames(FileKind::Distances), std::vector<std::string>{"PWDist2.txt"});
}

// A drawing task that fails before it starts drawing still has its seed, in the result and the
// log; one that draws nothing has none.
TEST(TaskStart, AFailedRunKeepsItsSeedAndItsLogLine) {
    testing::TempFolder folder;
    Progress progress;
    TaskResult cnet, logReg;
    EXPECT_THROW(RunLoggedTask(CNetInputs{.Folder = folder.Path()}, 77, progress, cnet), FileError);
    EXPECT_EQ(cnet.Seed, 77u);
    EXPECT_TRUE(cnet.Files.empty());
    EXPECT_THROW(RunLoggedTask(LogRegInputs{.Folder = folder.Path(), .Count = 2}, 77, progress, logReg), FileError);
    EXPECT_FALSE(logReg.Seed);
    const std::string log = folder.Read(kRunLogName);
    EXPECT_NE(log.find("\tcnet\tseed 77\t"), std::string::npos) << log;
    EXPECT_NE(log.find("\tlogreg\tseed -\t"), std::string::npos) << log;
}

}  // namespace
}  // namespace vellamy

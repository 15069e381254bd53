// The CNet batch: start files per run, the run count, errors and stop between runs.
#include <gtest/gtest.h>

#include "io/Errors.h"
#include "support/TempFolder.h"
#include "tasks/CNetTask.h"
#include "progress/Progress.h"

namespace vellamy {
namespace {

using testing::CrLf;

// Writes a 4-node parameter file with end time 3, no attributes and only the edge term. netCount
// fills the NETS line and rate the RATE line, so the default rate 0 gives runs with no arrivals,
// whose output holds just the start ties.
std::string Params(int netCount, const std::string& rate = "0") {
    return CrLf({"NODES 4", "NETS  " + std::to_string(netCount), "ATTRS 0", "ENDT  3", "RATE  " + rate,
                 "EDGE:      0", "STARS:     ", "PATHS:     ", "POLYS:     "});
}

// With no arrival a CNet file lists exactly the start ties: it shows which file a run started from.
// The lines after the period count and the two times of a run without change.
std::string RecordsOf(const std::string& cnet) {
    std::size_t at = 0;
    // Each find starts where the previous line ended, so after three steps at points to the first
    // record line.
    for (int line = 0; line < 3; ++line) at = cnet.find("\r\n", at) + 2;
    return cnet.substr(at);
}
std::string Record(const std::string& i, const std::string& j) {
    // The time 3 here matches ENDT in Params: a start tie with no event stays open from 0 to the
    // end time.
    return i + " " + j + "  0.00000000000000E+0000  3.00000000000000E+0000\r\n";
}

class CNetTaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each start file holds a different single tie (SNet1 1-2, SNet2 3-4, start.txt 2-3), so a
        // run's records show which file it read.
        folder_.Write("SNet1.txt", CrLf({"NONODE 4", "1 2", ""}));
        folder_.Write("SNet2.txt", CrLf({"NONODE 4", "3 4", ""}));
        folder_.Write("start.txt", CrLf({"NONODE 4", "2 3", ""}));
        inputs_.Folder = folder_.Path();
    }
    testing::TempFolder folder_;
    CNetInputs inputs_;
    Progress progress_;
};

TEST_F(CNetTaskTest, ConsecutiveRunsStartFromStemAndNumberASingleNetFromOneFile) {
    folder_.Write("CParams.evn", Params(2));
    EXPECT_EQ(RunCNetTask(inputs_, 1, progress_).FileNames(), (std::vector<std::string>{"CNet1.txt", "CNet2.txt"}));
    EXPECT_EQ(RecordsOf(folder_.Read("CNet1.txt")), Record("1", "2"));
    EXPECT_EQ(RecordsOf(folder_.Read("CNet2.txt")), Record("3", "4"));
    EXPECT_EQ(progress_.Fraction(), 1.0);

    // Once ConsecutiveNets is cleared, every run reads SingleFile instead of SNet k, and the count
    // of 2 still stops the output at CNet2.
    inputs_.ConsecutiveNets = false;
    inputs_.SingleFile = "start.txt";
    RunCNetTask(inputs_, 1, progress_);
    EXPECT_EQ(RecordsOf(folder_.Read("CNet1.txt")), Record("2", "3"));
    EXPECT_EQ(RecordsOf(folder_.Read("CNet2.txt")), Record("2", "3"));
    EXPECT_FALSE(folder_.Exists("CNet3.txt"));
}

TEST_F(CNetTaskTest, NoRunForACountOfZeroOrBelow) {
    for (int count : {0, -2}) {
        folder_.Write("CParams.evn", Params(count));
        RunCNetTask(inputs_, 1, progress_);
        EXPECT_FALSE(folder_.Exists("CNet1.txt")) << count;
    }
}

// Rate 2 over end time 3 gives arrivals, and SNet3 is absent. The FileError comes before CNet1 is
// written even though SNet1 exists, so the start files are checked before any run.
TEST_F(CNetTaskTest, AMissingStartFileStopsTheBatchBeforeTheFirstRun) {
    folder_.Write("CParams.evn", Params(3, "2"));
    inputs_.ParamFile = folder_.File("CParams.evn");  // an absolute name stays as it is
    try {
        RunCNetTask(inputs_, 1, progress_);
        ADD_FAILURE() << "no error";
    } catch (const FileError& error) {
        EXPECT_EQ(error.Code(), 2);
        EXPECT_EQ(error.FileName(), "SNet3.txt");
    }
    EXPECT_FALSE(folder_.Exists("CNet1.txt"));
}

// A negative end time gives InputError even though this file stops after the ENDT line. An absent
// parameter file gives FileError, and a stop requested before the call gives TaskStopped, all with
// no output written.
TEST_F(CNetTaskTest, ParameterErrorsAndAStopComeBeforeAnyFile) {
    folder_.Write("CParams.evn", CrLf({"NODES 4", "NETS  2", "ATTRS 0", "ENDT  -3"}));
    EXPECT_THROW(RunCNetTask(inputs_, 1, progress_), InputError);
    inputs_.ParamFile = "none.evn";
    EXPECT_THROW(RunCNetTask(inputs_, 1, progress_), FileError);

    inputs_.ParamFile = "CParams.evn";
    folder_.Write("CParams.evn", Params(2));
    progress_.RequestStop();
    EXPECT_THROW(RunCNetTask(inputs_, 1, progress_), TaskStopped);
    EXPECT_FALSE(folder_.Exists("CNet1.txt"));
}

}  // namespace
}  // namespace vellamy

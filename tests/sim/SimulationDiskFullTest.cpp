// A simulation on a disk that fills up, on a small tmpfs (mounting needs root; the test says
// so and skips where it cannot mount).
#include <sys/mount.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "io/Errors.h"
#include "progress/Progress.h"
#include "sim/TSSimNet.h"
#include "support/TempFolder.h"

namespace vellamy {
namespace {

using testing::CrLf;

TEST(SimulationOnAFullDisk, KeepsWholeStatisticsLinesAndNoTornNetworkFile) {
    testing::TempFolder folder;
    const std::string disk = folder.File("disk");
    std::filesystem::create_directories(disk);
    if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=48k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    struct Unmount {
        std::string path;
        ~Unmount() { umount2(path.c_str(), MNT_DETACH); }
    } unmount{disk};
    const std::filesystem::path root(disk);
    folder.Write("disk/SParams.evn", CrLf({"NODES 60", "BURN  2000", "STEPS 200", "SAMPL 500", "ATTRS 0",
                                           "EDGE:      -1.5", "STARS:     ", "PATHS:     ", "POLYS:     "}));
    folder.Write("disk/SStats.evn", "");
    TSSimNet run;
    run.ParamFilePath = folder.File("disk/SParams.evn");
    run.ParamFileName = "SParams.evn";
    run.StatsFilePath = folder.File("disk/SStats.evn");
    run.NetFileFolder = disk;
    run.SaveNets = true;
    run.Jobs = 1;
    Progress progress;
    try {
        run.RunSimulation(7, progress);
        FAIL() << "the disk did not fill";
    } catch (const FileError& error) {
        EXPECT_EQ(error.Message(), "Disk full");
    }
    const std::string stats = folder.Read("disk/SStats.evn");
    ASSERT_FALSE(stats.empty());
    EXPECT_EQ(stats.substr(stats.size() - 2), "\r\n") << "a torn statistics line";
    std::size_t lines = 0;
    for (char c : stats) lines += c == '\n';
    std::size_t nets = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("SNet", 0) != 0) continue;
        ++nets;
        const std::string text = folder.Read("disk/" + name);
        EXPECT_EQ(text.rfind("NONODE 60\r\n", 0), 0u) << name;
        EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n") << name << " is torn";
    }
    // A sample writes its network file, then its line: the line of the last network may be missing.
    EXPECT_TRUE(lines == nets || lines + 1 == nets) << lines << " lines, " << nets << " network files";
}

}  // namespace
}  // namespace vellamy

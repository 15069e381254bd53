#include "io/OutputLock.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "io/Errors.h"
#include "io/FileSink.h"
#include "support/TempFolder.h"

namespace vellamy {
namespace {

std::string RefusalOf(OutputLock& lock) {
    try {
        lock.Acquire();
    } catch (const VellamyError& error) {
        return error.Message();
    }
    return {};
}

// The locks are those of open file descriptions: two in one process exclude each other as two
// processes do. A family locks only its numbers, so disjoint parts of one batch go side by side.
TEST(OutputLock, ASecondWriterOfAFileOrANumberIsRefusedNamingTheFirst) {
    testing::TempFolder folder;
    const std::string pid = std::to_string(::getpid());
    OutputLock first(folder.Path(), "infect");
    first.Family("PWDist", ".txt", 1, 20).Family("IOut", "-*.txt", 1, 20).File("pwmeta.1-20.txt").Acquire();

    OutputLock disjoint(folder.Path(), "infect");
    disjoint.Family("PWDist", ".txt", 21, 40).Family("IOut", "-*.txt", 21, 40).File("pwmeta.21-40.txt");
    EXPECT_EQ(RefusalOf(disjoint), "");

    const std::pair<std::function<void(OutputLock&)>, std::string> cases[] = {
        {[](OutputLock& l) { l.Family("PWDist", ".txt", 15, 30); }, "PWDist15.txt"},
        {[](OutputLock& l) { l.Family("PWDist", ".txt", 40, 40); }, "PWDist40.txt"},
        {[](OutputLock& l) { l.Family("IOut", "-*.txt", 20, 20); }, "IOut20-*.txt"},
        {[](OutputLock& l) { l.File("pwmeta.1-20.txt"); }, "pwmeta.1-20.txt"},
    };
    for (const auto& [add, file] : cases) {
        OutputLock second(folder.Path(), "gather");
        add(second);
        EXPECT_EQ(RefusalOf(second), file + " is being written by another vellamy task (infect, pid " + pid + ")");
    }
    // Other names, even of the same numbers, are other files.
    OutputLock other(folder.Path(), "cnet");
    other.Family("CNet", ".txt", 1, 40).File("pwmeta.txt");
    EXPECT_EQ(RefusalOf(other), "");
}

// A lock ends with its task (here its object; a process's with the process, however it ends),
// and the next writer of an output removes what a writer that is gone left of it.
TEST(OutputLock, ReleasedAtTheEndAndLeftoversOfGoneWritersRemoved) {
    testing::TempFolder folder;
    {
        OutputLock lock(folder.Path(), "simulate");
        lock.File("SStats.evn").Acquire();
    }
    folder.Write(".SNet3.txt.part-4711", "NONODE");
    folder.Write(".SNet3.txt.part-4712x", "not ours");
    folder.Write(".CNet3.txt.part-4711", "another task's output");
    folder.Write(".SNet03.txt.part-4711", "a file of its own, not network 3");
    folder.Write(".vellamy-task.gone.4711", "task simulate\npid 4711\n");
    OutputLock lock(folder.Path(), "simulate");
    lock.File("SStats.evn").Family("SNet", ".txt", 1, kMaxFamilyNumber);
    EXPECT_EQ(RefusalOf(lock), "");
    EXPECT_FALSE(folder.Exists(".SNet3.txt.part-4711"));
    EXPECT_TRUE(folder.Exists(".SNet3.txt.part-4712x"));
    EXPECT_TRUE(folder.Exists(".CNet3.txt.part-4711"));
    EXPECT_TRUE(folder.Exists(".SNet03.txt.part-4711"));
    EXPECT_FALSE(folder.Exists(".vellamy-task.gone.4711"));
    EXPECT_TRUE(lock.Covers("SNet12.txt"));
    EXPECT_FALSE(lock.Covers("SNet.txt"));
    EXPECT_FALSE(lock.Covers("SNetx1.txt"));
    EXPECT_FALSE(lock.Covers("SNet03.txt"));
    OutputLock runs(folder.Path(), "infect");
    runs.Family("IOut", "-*.txt", 1, 5);
    EXPECT_TRUE(runs.Covers("IOut2-10.txt"));
    EXPECT_FALSE(runs.Covers("IOut2-010.txt"));
}

}  // namespace
}  // namespace vellamy

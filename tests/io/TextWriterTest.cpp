#include "io/TextWriter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "io/Errors.h"
#include "support/FailingSink.h"
#include "support/TempFolder.h"

namespace vellamy {
namespace {

TEST(TextWriter, WritesCrLfLinesWithNumberForms) {
    testing::TempFolder folder;
    {
        TextWriter out(folder.File("out.txt"), "out.txt");
        out.Text("NONODE ").Integer(12).EndLine();
        out.Integer(-3).Text(" ").Real(1.5).Text(" ").Fixed(0.126, 6, 2).EndLine();
        out.Close();
    }
    EXPECT_EQ(folder.Read("out.txt"), "NONODE 12\r\n-3  1.50000000000000E+0000   0.13\r\n");
}

TEST(TextWriter, OnlyCompletedLinesReachTheFile) {
    testing::TempFolder folder;
    folder.Write("SStats.evn", "");
    try {
        TextWriter out(folder.File("SStats.evn"), "SStats.evn", TextWriter::Mode::Append);
        out.Text("first").EndLine();
        out.Text("half a line");
        throw std::runtime_error("stopped");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(folder.Read("SStats.evn"), "first\r\n");
}

// A whole file is written beside its name and renamed over it at Close: until then (and after
// an error or a stop) the earlier file stays as it was, and no temporary is left.
TEST(TextWriter, AWholeFileReplacesTheEarlierOneOnlyWhenComplete) {
    testing::TempFolder folder;
    folder.Write("SNet1.txt", "NONODE 2\r\n1 2\r\n");
    const std::string temporary = TemporaryPathOf(folder.File("SNet1.txt"), static_cast<long>(::getpid()));
    try {
        TextWriter out(folder.File("SNet1.txt"), "SNet1.txt");
        out.Text("NONODE 3").EndLine();
        out.Commit();
        EXPECT_TRUE(std::filesystem::exists(temporary));
        EXPECT_EQ(folder.Read("SNet1.txt"), "NONODE 2\r\n1 2\r\n");
        throw std::runtime_error("stopped");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(folder.Read("SNet1.txt"), "NONODE 2\r\n1 2\r\n");
    EXPECT_FALSE(std::filesystem::exists(temporary));
    {
        TextWriter out(folder.File("SNet1.txt"), "SNet1.txt");
        out.Text("NONODE 3").EndLine();
        out.Close();
    }
    EXPECT_EQ(folder.Read("SNet1.txt"), "NONODE 3\r\n");
    EXPECT_FALSE(std::filesystem::exists(temporary));
    std::string written;
    EXPECT_TRUE(IsTemporaryName(".SNet1.txt.part-4711", written));
    EXPECT_EQ(written, "SNet1.txt");
    for (const char* other : {"SNet1.txt", ".SNet1.txt.part-", ".SNet1.txt.part-47a", ".part-1"})
        EXPECT_FALSE(IsTemporaryName(other, written)) << other;
}

// Outputs never follow a symbolic link: a whole file's rename replaces the link (its target
// stays as it was), an appended file refuses it; an appended file must be a regular file.
TEST(TextWriter, OutputsNeverFollowASymbolicLink) {
    testing::TempFolder folder;
    folder.Write("target.txt", "precious\r\n");
    std::filesystem::create_symlink(folder.File("target.txt"), folder.File("SNet1.txt"));
    std::filesystem::create_symlink(folder.File("target.txt"), folder.File("SStats.evn"));
    {
        TextWriter out(folder.File("SNet1.txt"), "SNet1.txt");
        out.Text("NONODE 3").EndLine();
        out.Close();
    }
    EXPECT_FALSE(std::filesystem::is_symlink(folder.File("SNet1.txt")));
    EXPECT_EQ(folder.Read("SNet1.txt"), "NONODE 3\r\n");
    try {
        TextWriter out(folder.File("SStats.evn"), "SStats.evn", TextWriter::Mode::Append);
        ADD_FAILURE();
    } catch (const FileError& error) {
        EXPECT_EQ(error.OneLineText(), "SStats.evn: The output is a symbolic link, and links are never followed");
    }
    EXPECT_EQ(folder.Read("target.txt"), "precious\r\n");
    ASSERT_EQ(::mkfifo(folder.File("fifo").c_str(), 0600), 0);
    try {
        TextWriter out(folder.File("fifo"), "fifo", TextWriter::Mode::Append);
        ADD_FAILURE();
    } catch (const FileError& error) {
        EXPECT_EQ(error.OneLineText(), "fifo: The file is not a regular file");
    }
}

TEST(TextWriter, AppendNeedsAnExistingFileAndKeepsIt) {
    testing::TempFolder folder;
    EXPECT_THROW(TextWriter(folder.File("SStats.evn"), "SStats.evn", TextWriter::Mode::Append), FileError);
    EXPECT_FALSE(folder.Exists("SStats.evn"));
    folder.Write("SStats.evn", "old\r\n");
    {
        TextWriter out(folder.File("SStats.evn"), "SStats.evn", TextWriter::Mode::Append);
        out.Text("new").EndLine();
    }
    EXPECT_EQ(folder.Read("SStats.evn"), "old\r\nnew\r\n");
}

TEST(TextWriter, CreateInAMissingFolderFails) {
    testing::TempFolder folder;
    try {
        TextWriter out(folder.File("no/such/out.txt"), "no/such/out.txt");
        ADD_FAILURE();
    } catch (const FileError& error) {
        EXPECT_EQ(error.Message(), "File not found");
        EXPECT_EQ(error.FileName(), "no/such/out.txt");
    }
}

TEST(TextWriter, LargeOutputIsWrittenWhole) {
    testing::TempFolder folder;
    std::string expected;
    {
        TextWriter out(folder.File("big.txt"), "big.txt");
        for (int k = 0; k < 200000; ++k) {
            out.Integer(k).EndLine();
            expected += std::to_string(k) + "\r\n";
        }
        out.Close();
    }
    EXPECT_EQ(folder.Read("big.txt"), expected);
}

}  // namespace
}  // namespace vellamy

namespace vellamy {
namespace {

using testing::FailingSink;
using testing::MemoryFile;

// The lines of a statistics file: committed one by one, as the run commits each sample's.
const std::string kLines[] = {"12 /3 4 / 5 / 6 ", "7 // / ", "123456 /789 / 10 / 11 ", "0 // / "};

// The whole lines of `lines` that fit in `bytes` bytes.
std::string WholeLinesWithin(std::size_t bytes) {
    std::string kept;
    for (const auto& line : kLines) {
        if (kept.size() + line.size() + 2 > bytes) break;
        kept += line + "\r\n";
    }
    return kept;
}

// A disk that fills at every byte of the file in turn: a line file keeps exactly the lines that
// went out whole, whether each line is committed alone or the buffer holds them all, and the
// error names the file.
TEST(TextWriterDurability, AFailedWriteCutsALineFileBackToItsLastWholeLine) {
    const std::size_t total = WholeLinesWithin(1000).size();
    for (bool commitEachLine : {true, false}) {
        for (std::size_t failAt = 0; failAt < total; ++failAt) {
            SCOPED_TRACE(std::to_string(failAt) + (commitEachLine ? " per line" : " buffered"));
            auto file = std::make_shared<MemoryFile>();
            try {
                TextWriter out(std::make_unique<FailingSink>(file, failAt), "SStats.evn");
                for (const auto& line : kLines) {
                    out.Text(line).EndLine();
                    if (commitEachLine) out.Commit();
                }
                out.Close();
                ADD_FAILURE() << "no error";
            } catch (const FileError& error) {
                EXPECT_EQ(error.DisplayText(), "Disk full\nSStats.evn");
            }
            EXPECT_EQ(file->Bytes, WholeLinesWithin(failAt));
            EXPECT_TRUE(file->Closed);
        }
    }
}

TEST(TextWriterDurability, AFileKeptWholeIsRemovedWhenItCannotBeCompleted) {
    for (std::size_t failAt : {0, 5, 40}) {
        auto file = std::make_shared<MemoryFile>();
        try {
            TextWriter out(std::make_unique<FailingSink>(file, failAt), "SNet48.txt", TextWriter::Keep::WholeFile);
            for (int k = 0; k < 20; ++k) out.Text("1 ").Integer(k + 2).EndLine();
            out.Close();
            ADD_FAILURE() << "no error";
        } catch (const FileError& error) {
            EXPECT_EQ(error.DisplayText(), "Disk full\nSNet48.txt");
        }
        EXPECT_TRUE(file->Removed);
    }
    auto file = std::make_shared<MemoryFile>();
    {
        TextWriter out(std::make_unique<FailingSink>(file, 1000), "SNet1.txt", TextWriter::Keep::WholeFile);
        out.Text("NONODE 3").EndLine();
        out.EndLine();
        out.Close();
    }
    EXPECT_EQ(file->Bytes, "NONODE 3\r\n\r\n");
    EXPECT_TRUE(file->Published);
    EXPECT_FALSE(file->Removed);
}

// The operating system's own full disk: "Disk full" with the file's name, and a device is
// never removed.
TEST(TextWriterDurability, DevFullIsADiskFullError) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    try {
        TextWriter out("/dev/full", "SNet1.txt");
        out.Text("7 // / ").EndLine();
        out.Commit();
        ADD_FAILURE() << "no error";
    } catch (const FileError& error) {
        EXPECT_EQ(error.Code(), 101);
        EXPECT_EQ(error.DisplayText(), "Disk full\nSNet1.txt");
    }
    EXPECT_TRUE(std::filesystem::exists("/dev/full"));
}

// A last line without its line end is what a killed write tore: it is cut off before the first
// append, so the new first line stands on a line of its own; a file ending in CR LF, LF or a
// lone CR keeps every byte.
TEST(TextWriterDurability, AppendingStartsWithALineEndWhenTheFileLacksOne) {
    testing::TempFolder folder;
    const std::pair<std::string, std::string> cases[] = {
        {"garbage without newline", "86 // / \r\n"},
        {"old\r\n12 //", "old\r\n86 // / \r\n"},
        {"old\r\n", "old\r\n86 // / \r\n"},
        {"old\n", "old\n86 // / \r\n"},
        {"old\r", "old\r86 // / \r\n"},
        {"", "86 // / \r\n"},
    };
    for (const auto& [before, after] : cases) {
        folder.Write("SStats.evn", before);
        TextWriter out(folder.File("SStats.evn"), "SStats.evn", TextWriter::Mode::Append);
        out.Text("86 // / ").EndLine();
        out.Close();
        EXPECT_EQ(folder.Read("SStats.evn"), after);
    }
}

}  // namespace
}  // namespace vellamy

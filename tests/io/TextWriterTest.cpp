#include "io/TextWriter.h"

#include <gtest/gtest.h>

#include "io/Errors.h"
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
    try {
        TextWriter out(folder.File("out.txt"), "out.txt");
        out.Text("first").EndLine();
        out.Text("half a line");
        throw std::runtime_error("stopped");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(folder.Read("out.txt"), "first\r\n");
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
    }
    EXPECT_EQ(folder.Read("big.txt"), expected);
}

}  // namespace
}  // namespace vellamy

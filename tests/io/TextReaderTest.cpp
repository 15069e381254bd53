/*
 * Tests the reader that inputs are parsed with, and the FileError it throws. Each test builds a
 * reader from in-memory text through Reader or from a file in a temporary folder. Calls then
 * follow the input layout: skip a fixed-width label, read numbers, skip to the next line. Errors
 * are checked for their code, message, file name and line, and for both the two-line and the
 * one-line rendering.
 */
#include "io/TextReader.h"

#include <gtest/gtest.h>

#include "io/Errors.h"
#include "support/TempFolder.h"

namespace vellamy {
namespace {

// Every in-memory reader reports the name "test.evn", which the error tests below compare against.
TextReader Reader(std::string text) { return TextReader::FromText(std::move(text), "test.evn"); }

TEST(TextReader, LabelsAreSkippedByCount) {
    auto r = Reader("NODES:12\r\nBURN:   7\r\n");
    // "NODES:" is exactly 6 characters, so the reader stops right before "12".
    r.SkipLabel(6);
    EXPECT_EQ(r.ReadInteger(), 12);
    r.SkipLine();
    // "BURN: " fills the 6-character width; the blanks left before 7 are skipped by ReadInteger.
    r.SkipLabel(6);
    EXPECT_EQ(r.ReadInteger(), 7);
}

// A UTF-8 byte-order mark, as a Windows editor saves it, is no part of the first label: the
// number after it stays where its width puts it.
TEST(TextReader, AByteOrderMarkIsSkipped) {
    testing::TempFolder folder;
    folder.Write("bom.evn", "\xEF\xBB\xBFNODES:12\r\n");
    // One reader is built from text and one from a file, so both ways of opening must drop the
    // mark before the 6 label characters are counted.
    for (TextReader r : {Reader("\xEF\xBB\xBFNODES:12\r\n"), TextReader(folder.File("bom.evn"), "bom.evn")}) {
        EXPECT_TRUE(r.SkipLabel(6));
        EXPECT_EQ(r.ReadInteger(), 12);
    }
}

TEST(TextReader, NumbersSkipEveryCharacterUpToCode32) {
    // Blank, tab, CR, LF and byte 1 are all at or below code 32 and are skipped; "-2.5e1" reads as
    // -25 and "+3" as 3.
    auto r = Reader(" \t\r\n 5\x01-2.5e1 +3");
    EXPECT_EQ(r.ReadInteger(), 5);
    EXPECT_EQ(r.ReadReal(), -25.0);
    EXPECT_EQ(r.ReadInteger(), 3);
    try {
        r.ReadReal();
        ADD_FAILURE() << "a number past the end of the file";
    } catch (const FileError& error) {
        EXPECT_EQ(error.Message(), "Read beyond end of file");
        EXPECT_EQ(error.Line(), 2);
    }
}

TEST(TextReader, MalformedNumbersNameFileAndLine) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {{"1\r\n2\r\nabc\r\n", ": 'abc'"},
                 {"1\n2\n1.5\n", ": '1.5'"},
                 {"1\n2\n-2,4\n", ": '-2,4' (the decimal separator is a point)"},
                 {"1\n2\n" + std::string(60, 'x') + "\n", ": '" + std::string(40, 'x') + "...'"}};
    for (const auto& [text, shown] : cases) {
        auto r = Reader(text);
        r.ReadInteger();
        r.ReadInteger();
        try {
            r.ReadInteger();
            ADD_FAILURE();
        } catch (const FileError& error) {
            EXPECT_EQ(error.Code(), 106);
            EXPECT_EQ(error.Message(), "Invalid numeric input");
            EXPECT_EQ(error.FileName(), "test.evn");
            EXPECT_EQ(error.Line(), 3);
            // DisplayText puts message and token first and the file and line on a second line;
            // OneLineText puts the file and line first.
            EXPECT_EQ(error.DisplayText(), "Invalid numeric input" + shown + "\ntest.evn, line 3");
            EXPECT_EQ(error.OneLineText(), "test.evn, line 3: Invalid numeric input" + shown);
        }
    }
}

// Reads a list from after an 11-character label to the end of its line.
std::vector<double> ReadList(TextReader& r) {
    // "Stars:" plus five blanks is 11 characters.
    r.SkipLabel(11);
    std::vector<double> values;
    while (!r.AtEndOfLine()) values.push_back(r.ReadReal());
    // This moves past the line end, so the next call starts on the next label.
    r.SkipLine();
    return values;
}

TEST(TextReader, ListsRunToTheEndOfTheLineWithCrLfOrLf) {
    for (const char* eol : {"\r\n", "\n"}) {
        std::string e = eol;
        auto r = Reader("Stars:     0.5 -0.1" + e + "Paths:     " + e + "Polys:     1.25" + e);
        EXPECT_EQ(ReadList(r), (std::vector<double>{0.5, -0.1}));
        // The empty "Paths:" list yields no value: right after its label AtEndOfLine is already
        // true.
        EXPECT_EQ(ReadList(r), (std::vector<double>{}));
        EXPECT_EQ(ReadList(r), (std::vector<double>{1.25}));
        EXPECT_TRUE(r.AtEnd());
    }
}

TEST(TextReader, TrailingBlanksAfterAListAreNoFurtherValue) {
    // In the third line, "3.5" plus eight blanks fills the 11-character label, so only 7 is read.
    auto r = Reader("Stars:     0.5 -0.1 \t \r\nPaths:     \t\r\n3.5        7\r\n");
    EXPECT_EQ(ReadList(r), (std::vector<double>{0.5, -0.1}));
    EXPECT_EQ(ReadList(r), (std::vector<double>{}));
    EXPECT_EQ(ReadList(r), (std::vector<double>{7}));
}

TEST(TextReader, ListAtEndOfFileWithoutLineEnd) {
    // The end of the text ends the list just as a line end does.
    auto r = Reader("Stars:     0.5 2");
    EXPECT_EQ(ReadList(r), (std::vector<double>{0.5, 2}));
}

TEST(TextReader, SkipLineCountsLines) {
    // LF alone and CR LF each count as one line end.
    auto r = Reader("a b c\r\nd\ne\r\n");
    r.SkipLine();
    EXPECT_EQ(r.Line(), 2);
    r.SkipLine();
    EXPECT_EQ(r.Line(), 3);
    r.SkipLine();
    EXPECT_TRUE(r.AtEnd());
    r.SkipLine();  // at the end: nothing happens
    EXPECT_TRUE(r.AtEnd());
}

TEST(TextReader, OpenErrors) {
    testing::TempFolder folder;
    try {
        TextReader reader(folder.File("missing.evn"), "missing.evn");
        ADD_FAILURE();
    } catch (const FileError& error) {
        EXPECT_EQ(error.Message(), "File not found");
        // The display text names the folder searched, not just the file name.
        EXPECT_EQ(error.DisplayText(), "File not found: looked for in " + folder.Path().string() + "\nmissing.evn")
            << "names the folder it looked in";
    }
    try {
        // The path is the folder itself; the error carries the display name passed in.
        TextReader reader(folder.Path().string(), "SFit.txt");
        ADD_FAILURE();
    } catch (const FileError& error) {
        EXPECT_EQ(error.OneLineText(), "SFit.txt: The name is a folder, not a file");
    }
    // An empty path fails at construction too.
    EXPECT_THROW(TextReader("", ""), FileError);
    folder.Write("ok.evn", "N:    5\r\n");
    TextReader reader(folder.File("ok.evn"), "ok.evn");
    reader.SkipLabel(6);
    EXPECT_EQ(reader.ReadInteger(), 5);
}

TEST(FileError, MessagesByCode) {
    for (auto [code, text] : std::initializer_list<std::pair<int, const char*>>{
             {2, "File not found"},
             {3, "Invalid filename"},
             {4, "Too many open files"},
             {5, "File access denied"},
             {100, "Read beyond end of file"},
             {101, "Disk full"},
             {106, "Invalid numeric input"},
             {122, "The name is a folder, not a file"},
             {32, "I/O error 32"}})
        EXPECT_EQ(FileError::MessageFor(code), text);
}

}  // namespace
}  // namespace vellamy

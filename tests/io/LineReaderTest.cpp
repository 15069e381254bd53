#include "io/LineReader.h"

#include <gtest/gtest.h>

#include <vector>

#include "io/Errors.h"

namespace vellamy {
namespace {

std::vector<std::string> Lines(const std::string& text) {
    LineReader reader = LineReader::FromText(text, "SStats.evn");
    std::vector<std::string> lines;
    std::string line;
    while (reader.Next(line)) {
        lines.push_back(line);
        EXPECT_EQ(reader.Line(), static_cast<std::int64_t>(lines.size()));
    }
    return lines;
}

// CR LF, LF alone and CR alone end a line alike; an empty line is a line.
TEST(LineReader, EveryLineEndCountsOnce) {
    const std::vector<std::string> expected{"a", "", "b", "c"};
    for (const char* text : {"a\r\n\r\nb\r\nc\r\n", "a\n\nb\nc\n", "a\r\rb\rc\r", "a\r\n\nb\rc\r\n"})
        EXPECT_EQ(Lines(text), expected) << text;
    EXPECT_TRUE(Lines("").empty());
}

// A UTF-8 byte-order mark before the first line is no part of it; later it is text as any.
TEST(LineReader, AByteOrderMarkIsNoPartOfTheFirstLine) {
    EXPECT_EQ(Lines("\xEF\xBB\xBFsample edge\r\n\xEF\xBB\xBF\r\n"),
              (std::vector<std::string>{"sample edge", "\xEF\xBB\xBF"}));
}

// A last line without its line end is what a cut write left: refused with the file and line.
TEST(LineReader, ATornLastLineIsRefused) {
    for (const char* text : {"a\r\nb", "a\r\n ", "x"}) {
        try {
            Lines(text);
            ADD_FAILURE() << text;
        } catch (const InputError& error) {
            EXPECT_EQ(error.OneLineText(), std::string("SStats.evn, line ") + (text[0] == 'x' ? "1" : "2") +
                                               ": The last line has no line end: the file was cut short while it "
                                               "was written");
        }
    }
}

TEST(LineReader, SkippedBytesCountTheirLines) {
    LineReader reader = LineReader::FromText("one\r\ntwo\rthree\n", "f");
    reader.SkipBytes(5);
    EXPECT_EQ(reader.Line(), 1);
    std::string line;
    ASSERT_TRUE(reader.Next(line));
    EXPECT_EQ(line, "two");
    EXPECT_EQ(reader.Line(), 2);
}

}  // namespace
}  // namespace vellamy

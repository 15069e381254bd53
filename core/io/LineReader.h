#pragma once
// Reader of the line files the tasks write (statistics, distance and summary files), a line at
// a time: memory is a block and the longest line, whatever the file's size. Line ends are CR LF,
// LF alone or CR alone. A last line without its line end is what a killed or failed write
// left, not a line: it is refused, naming the file and the line.
#include <cstdint>
#include <string>

#include "io/TextReader.h"

namespace vellamy {

class LineReader {
public:
    // Opens an input, which must be a regular file.
    LineReader(const std::string& path, std::string displayName);
    // Over text in memory (tests, and text already read).
    static LineReader FromText(std::string text, std::string displayName);

    // The next line without its line end; false after the last.
    bool Next(std::string& line);
    // Skips `bytes` bytes, counting the lines they hold (where a run's appended lines begin).
    void SkipBytes(std::uint64_t bytes);
    std::int64_t Line() const { return line_; }  // 1-based number of the line Next gave last
    const std::string& DisplayName() const { return displayName_; }

private:
    LineReader() = default;
    bool Fill();  // false at the end of the input
    // What a character is to the lines; a line end counts the line.
    enum class Kind { Text, LineEnd, SecondOfCrLf };
    Kind KindOf(char c);

    InputFile file_;
    std::string displayName_;
    std::string block_;
    std::size_t pos_ = 0;
    std::int64_t line_ = 0;
    bool afterCr_ = false;  // an LF right after a CR ends no line of its own
};

}  // namespace vellamy

#pragma once
// Writer of every output file: CR LF line ends, through one buffer.
//
// A file is written whole or appended to in whole lines. A whole file (a network, a CNet,
// LogReg or distance file, a summary) is written under a temporary name beside it and renamed
// over its name at Close, so that a process killed at any moment leaves the earlier file or
// the new one; one that cannot be completed (an error, a stop) is removed, and the earlier file
// stays. An appended file (the statistics file) gets only whole lines: the buffer goes to the
// operating system at Commit, when it grows large and at Close, always up to the last completed
// line; a torn last line (a process killed inside a write) is cut off before the first append,
// and a failed write (a full disk) cuts the file back to its last whole line. Either way the
// error names the file. Nothing is synced here: the task syncs its files together at its end.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "io/FileSink.h"

namespace vellamy {

class TextWriter {
public:
    // Create: a whole file. Append: an appended line file, which must exist.
    enum class Mode { Create, Append };
    // What a sink's file keeps: every committed line, or nothing unless Close completed it.
    enum class Keep { Lines, WholeFile };

    TextWriter(const std::string& path, std::string displayName, Mode mode = Mode::Create);
    // Over any sink (tests give one that fails at a chosen byte).
    TextWriter(std::unique_ptr<FileSink> sink, std::string displayName, Keep keep = Keep::Lines);
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;
    ~TextWriter();  // commits the completed lines (a WholeFile not closed is removed); never throws

    TextWriter& Text(std::string_view text) {
        buffer_.append(text);
        return *this;
    }
    TextWriter& Integer(std::int64_t value);
    TextWriter& Real(double value);  // default real form, width 23
    TextWriter& Fixed(double value, int width, int decimals);
    void EndLine();

    void Commit();  // hands every completed line to the operating system
    void Close();   // Commit, close, and give a whole file its name; errors are thrown

    const std::string& DisplayName() const { return displayName_; }

private:
    void Start();
    [[noreturn]] void Fail(int error, std::size_t written);

    std::unique_ptr<FileSink> sink_;
    std::string displayName_;
    Keep keep_;
    std::string buffer_;
    std::size_t completed_ = 0;     // length of the buffer's completed lines
    std::uint64_t committed_ = 0;  // length of the file up to its last whole line
};

}  // namespace vellamy

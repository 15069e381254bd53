#pragma once
// Writer of every output file: CR LF line ends, through one buffer.
//
// Only whole lines reach the file: the buffer goes to the operating system at Commit, when it
// grows large and at Close, always up to the last completed line, so a killed process loses
// nothing committed; Close also syncs a line file to the disk. When a write fails (a full disk)
// a line file is cut back to its last whole line, and a file kept whole (a network, a CNet
// file) that cannot be completed is removed again: its readers read to the end of the file,
// so a torn one would read back as another network. Either way the error names the file.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "io/FileSink.h"

namespace vellamy {

class TextWriter {
public:
    enum class Mode { Create, Append };  // Append requires an existing file
    // Lines: the file holds every committed line (statistics, LogReg, distance, summary files).
    // WholeFile: the file exists only when Close completed it; otherwise it is removed.
    enum class Keep { Lines, WholeFile };

    TextWriter(const std::string& path, std::string displayName, Mode mode = Mode::Create, Keep keep = Keep::Lines);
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
    void Close();   // Commit, sync a line file to the disk, close; errors are thrown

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

#pragma once
// Writer of every output file: CR LF line ends, through one buffer.
//
// Only whole lines reach the disk: the buffer is written out when it grows large, at Close
// and by Commit, always up to the last completed line, so after an error or a stop a file
// holds every line finished so far and no partial one.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace vellamy {

class TextWriter {
public:
    enum class Mode { Create, Append };  // Append requires an existing file

    TextWriter(const std::string& path, std::string displayName, Mode mode = Mode::Create);
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;
    ~TextWriter();  // commits the completed lines; never throws

    TextWriter& Text(std::string_view text) {
        buffer_.append(text);
        return *this;
    }
    TextWriter& Integer(std::int64_t value);
    TextWriter& Real(double value);  // default real form, width 23
    TextWriter& Fixed(double value, int width, int decimals);
    void EndLine();

    void Commit();  // writes every completed line to the file
    void Close();   // Commit, then close; errors are thrown

    const std::string& DisplayName() const { return displayName_; }

private:
    void WriteOut(std::size_t length);

    std::FILE* file_ = nullptr;
    std::string displayName_;
    std::string buffer_;
    std::size_t completed_ = 0;  // length of the buffer's completed lines
};

}  // namespace vellamy

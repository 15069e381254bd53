#include "io/TextWriter.h"

#include <cerrno>
#include <charconv>

#include "io/Errors.h"
#include "io/NumberFormat.h"

namespace vellamy {
namespace {
constexpr std::size_t kFlushThreshold = 1 << 20;
}

TextWriter::TextWriter(const std::string& path, std::string displayName, Mode mode)
    : displayName_(std::move(displayName)) {
    if (path.empty()) throw FileError(2, displayName_);
    errno = 0;
    if (mode == Mode::Append) {
        // Appending never creates the file.
        file_ = std::fopen(path.c_str(), "r+b");
        if (file_ && std::fseek(file_, 0, SEEK_END) != 0) {
            std::fclose(file_);
            file_ = nullptr;
        }
    } else {
        file_ = std::fopen(path.c_str(), "wb");
    }
    if (!file_) throw FileError(FileErrorCode(errno ? errno : EIO), displayName_);
    buffer_.reserve(kFlushThreshold + 4096);
}

TextWriter::~TextWriter() {
    if (!file_) return;
    try {
        Commit();
    } catch (...) {
    }
    std::fclose(file_);
}

TextWriter& TextWriter::Integer(std::int64_t value) {
    char digits[24];
    auto result = std::to_chars(digits, digits + sizeof digits, value);
    buffer_.append(digits, result.ptr);
    return *this;
}

TextWriter& TextWriter::Real(double value) { return Text(FormatReal(value)); }

TextWriter& TextWriter::Fixed(double value, int width, int decimals) { return Text(FormatFixed(value, width, decimals)); }

void TextWriter::EndLine() {
    buffer_.append("\r\n");
    completed_ = buffer_.size();
    if (completed_ >= kFlushThreshold) Commit();
}

void TextWriter::WriteOut(std::size_t length) {
    if (length == 0) return;
    errno = 0;
    std::size_t written = std::fwrite(buffer_.data(), 1, length, file_);
    if (written == length && std::fflush(file_) == 0) return;
    int code = FileErrorCode(errno ? errno : EIO);
    buffer_.erase(0, written);
    completed_ -= std::min(completed_, written);
    throw FileError(code, displayName_);
}

void TextWriter::Commit() {
    if (!file_) return;
    std::size_t length = completed_;
    WriteOut(length);
    buffer_.erase(0, length);
    completed_ = 0;
}

void TextWriter::Close() {
    if (!file_) return;
    Commit();
    std::FILE* file = file_;
    file_ = nullptr;
    if (std::fclose(file) != 0) throw FileError(FileErrorCode(errno ? errno : EIO), displayName_);
}

}  // namespace vellamy

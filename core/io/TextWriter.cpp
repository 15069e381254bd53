/*
 * Buffers text lines ending in CR LF and writes whole lines to a FileSink once the buffer passes 1
 * MiB, at Close, or, in line-keeping mode, at destruction. committed_ counts the bytes on the sink
 * and completed_ marks the end of the last whole line in the buffer. A whole-file writer that is
 * never closed removes its sink, while an append writer keeps every whole line. Every failure
 * cleans up the sink, clears the buffer and throws.
 */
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
    : displayName_(std::move(displayName)), keep_(mode == Mode::Append ? Keep::Lines : Keep::WholeFile) {
    if (path.empty()) throw FileError(2, displayName_);
    int error = 0;
    sink_ = mode == Mode::Append ? OpenAppendSink(path, error) : OpenWholeFileSink(path, error);
    // An opener that failed without an errno is reported as EIO.
    if (!sink_) throw FileError::Opening(error ? error : EIO, path, displayName_);
    Start();
}

TextWriter::TextWriter(std::unique_ptr<FileSink> sink, std::string displayName, Keep keep)
    : sink_(std::move(sink)), displayName_(std::move(displayName)), keep_(keep) {
    Start();
}

void TextWriter::Start() {
    // Room for the threshold plus up to 4096 bytes, so the line that crosses the threshold usually
    // needs no reallocation.
    buffer_.reserve(kFlushThreshold + 4096);
    committed_ = sink_->WholeLinesSize();
    // A torn last line is what a killed write left, not a line: appending would join the new
    // first line onto it.
    if (committed_ < sink_->Size())
        if (const int error = sink_->Truncate(committed_)) Fail(error, 0);
}

TextWriter::~TextWriter() {
    if (!sink_) return;
    // An unclosed whole-file writer leaves no file behind, and an append writer keeps only up to
    // completed_, dropping the unfinished line.
    if (keep_ == Keep::WholeFile) {
        sink_->Remove();
        return;
    }
    // Destructors must not throw, so any failure here is swallowed; Close is the place where
    // errors surface.
    try {
        Commit();
        sink_->Close();
    } catch (...) {
    }
}

TextWriter& TextWriter::Integer(std::int64_t value) {
    char digits[24];
    // 24 characters hold any 64-bit integer, whose longest form has 20 with its sign.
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

void TextWriter::Fail(int error, std::size_t written) {
    const int code = FileErrorCode(error ? error : EIO);
    if (keep_ == Keep::WholeFile) {
        sink_->Remove();
    } else {
        // Keep the whole lines that went out before the failure, cut the torn one.
        const std::size_t lineEnd = buffer_.rfind('\n', written == 0 ? std::string::npos : written - 1);
        if (written > 0 && lineEnd != std::string::npos) committed_ += lineEnd + 1;
        sink_->Truncate(committed_);
        sink_->Close();
    }
    sink_.reset();
    buffer_.clear();
    completed_ = 0;
    throw FileError(code, displayName_);
}

void TextWriter::Commit() {
    if (!sink_ || completed_ == 0) return;
    std::size_t written = 0;
    if (const int error = sink_->Write(buffer_.data(), completed_, written)) Fail(error, written);
    committed_ += completed_;
    // Erases only the committed lines and keeps an unfinished line at the front of the buffer.
    buffer_.erase(0, completed_);
    completed_ = 0;
}

void TextWriter::Close() {
    if (!sink_) return;
    Commit();
    if (const int error = sink_->Close()) Fail(error, 0);
    // Publish runs only after Close has succeeded, so a file that failed to close is never
    // published.
    if (const int error = sink_->Publish()) Fail(error, 0);
    sink_.reset();
}

}  // namespace vellamy

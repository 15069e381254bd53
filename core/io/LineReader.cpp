/*
 * Splits a file or a string into lines, reading the file in 64 KiB blocks so that memory holds one
 * block plus the current line. Next and SkipBytes pass every byte through KindOf, which alone
 * counts lines and remembers a pending CR. Skipping a prefix therefore leaves the line number and
 * the CR LF state as if those lines had been read.
 */
#include "io/LineReader.h"

#include <cerrno>

#include "io/Errors.h"

namespace vellamy {
namespace {
constexpr std::size_t kBlockBytes = 1 << 16;
// No line of these files comes near it; a longer one is no such file, and holding it whole
// would be what the line-at-a-time reading avoids.
constexpr std::size_t kLongestLine = std::size_t{1} << 26;
}

LineReader::LineReader(const std::string& path, std::string displayName)
    : file_(OpenInputFile(path, displayName)), displayName_(std::move(displayName)) {}

// No file is open here, so Fill reports the end at once and the text is the only block.
LineReader LineReader::FromText(std::string text, std::string displayName) {
    LineReader reader;
    reader.block_ = std::move(text);
    reader.displayName_ = std::move(displayName);
    return reader;
}

bool LineReader::Fill() {
    if (!file_) return false;
    block_.resize(kBlockBytes);
    const std::size_t got = std::fread(block_.data(), 1, block_.size(), file_.get());
    block_.resize(got);
    pos_ = 0;
    // A short or empty read is an error only when the stream says so; the line reported is the one
    // being read.
    if (got == 0 && std::ferror(file_.get()))
        throw FileError(FileErrorCode(errno ? errno : EIO), displayName_, static_cast<int>(line_ + 1));
    return got > 0;
}

LineReader::Kind LineReader::KindOf(char c) {
    const bool secondOfCrLf = afterCr_ && c == '\n';
    afterCr_ = c == '\r';
    if (secondOfCrLf) return Kind::SecondOfCrLf;
    if (c != '\n' && c != '\r') return Kind::Text;
    ++line_;
    return Kind::LineEnd;
}

bool LineReader::Next(std::string& line) {
    line.clear();
    bool any = false;
    for (;;) {
        if (pos_ >= block_.size() && !Fill()) {
            // Only a line with text and no line end is torn; input that ends right after a line
            // end just gives false.
            if (any) ThrowTornLastLine(displayName_, static_cast<int>(line_ + 1));
            return false;
        }
        while (pos_ < block_.size()) {
            const char c = block_[pos_++];
            const Kind kind = KindOf(c);
            if (kind == Kind::SecondOfCrLf) continue;
            if (kind == Kind::LineEnd) {
                // The first line alone loses the leading bytes that ByteOrderMarkLength measures.
                if (line_ == 1) line.erase(0, ByteOrderMarkLength(line));
                return true;
            }
            line += c;
            any = true;
            if (line.size() > kLongestLine)
                throw InputError("A line is longer than " + std::to_string(kLongestLine) +
                                     " characters: this is not a file of its kind",
                                 displayName_, static_cast<int>(line_ + 1));
        }
        // A line of only its end is whole too; what stands before a block's end waits for more.
    }
}

void LineReader::SkipBytes(std::uint64_t bytes) {
    while (bytes > 0) {
        // Input that ends before `bytes` are used up ends the skip without an error.
        if (pos_ >= block_.size() && !Fill()) return;
        while (pos_ < block_.size() && bytes > 0) {
            KindOf(block_[pos_++]);
            --bytes;
        }
    }
}

}  // namespace vellamy

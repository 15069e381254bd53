/*
 * Reads a whole input file into memory and walks it with a cursor, tracking the line so that
 * errors can name it. Opening goes through OpenForReading, which accepts only regular files and
 * opens without blocking. A leading UTF-8 byte-order mark is skipped. Labels are skipped by count,
 * numbers are taken as tokens between characters of code 32 or below, and line ends are counted in
 * Advance for CR LF, LF and lone CR alike.
 */
#include "io/TextReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <memory>

#include "io/Errors.h"
#include "io/NumberFormat.h"

namespace vellamy {
namespace {

using FileHandle = InputFile;

FileHandle OpenForReading(const std::string& path, const std::string& displayName) {
    if (path.empty()) throw FileError(2, displayName);
    // Not blocking at the open: a pipe without a writer would wait for one forever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw FileError::Opening(errno, path, displayName);
    struct stat info {};
    // If fstat fails, `info` stays zeroed, so the check reports the non-directory error code.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = S_ISDIR(info.st_mode) ? EISDIR : 120;  // a device such as /dev/zero never ends
        ::close(fd);
        throw FileError(FileErrorCode(error), displayName);
    }
    // Once fdopen succeeds, the handle owns the descriptor and closes it through InputFileCloser.
    // Only a failed fdopen needs the explicit close.
    FileHandle file(::fdopen(fd, "rb"));
    if (!file) {
        const int error = errno;
        ::close(fd);
        throw FileError(FileErrorCode(error), displayName);
    }
    return file;
}

}  // namespace

// The handle is dropped at once, which closes the file; only the errors matter here.
void RequireReadable(const std::string& path, const std::string& displayName) { OpenForReading(path, displayName); }

InputFile OpenInputFile(const std::string& path, const std::string& displayName) { return OpenForReading(path, displayName); }

std::size_t ByteOrderMarkLength(std::string_view text) { return text.starts_with("\xEF\xBB\xBF") ? 3 : 0; }

void ThrowTornLastLine(const std::string& displayName, int line) {
    throw InputError("The last line has no line end: the file was cut short while it was written", displayName, line);
}

std::string ReadTextFile(const std::string& path, const std::string& displayName) {
    FileHandle file = OpenForReading(path, displayName);
    std::string text;
    char buffer[1 << 16];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) text.append(buffer, n);
    // A folder opens on Linux but does not read.
    if (std::ferror(file.get())) throw FileError(FileErrorCode(errno ? errno : EIO), displayName);
    return text;
}

TextReader::TextReader(const std::string& path, std::string displayName)
    : text_(ReadTextFile(path, displayName)), displayName_(std::move(displayName)) {
    // The cursor starts past the mark while line_ stays 1, so the first label starts with the
    // first visible character.
    pos_ = ByteOrderMarkLength(text_);
}

TextReader TextReader::FromText(std::string text, std::string displayName) {
    TextReader reader;
    reader.text_ = std::move(text);
    reader.displayName_ = std::move(displayName);
    reader.pos_ = ByteOrderMarkLength(reader.text_);
    return reader;
}

void TextReader::Fail(int code) const { throw FileError(code, displayName_, tokenLine_); }

void TextReader::Advance() {
    const char c = text_[pos_++];
    // CR LF counts at its LF; a lone CR is a line end of its own.
    if (c == '\n' || (c == '\r' && (AtEnd() || text_[pos_] != '\n'))) ++line_;
}

namespace {
bool IsDigitOrPoint(char c) { return (c >= '0' && c <= '9') || c == '.'; }
}  // namespace

bool TextReader::SkipLabel(int width) {
    const int line = line_;
    int k = 0;
    // A label runs across no line end: what it labels would be taken from the next line.
    for (; k < width && !AtEnd() && text_[pos_] != '\r' && text_[pos_] != '\n'; ++k) Advance();
    // For example, width 10 over the line "abc\n" stops after 3 characters with the cursor on the
    // line end and returns false.
    if (k < width) return false;
    if (AtEnd()) return true;
    const char last = text_[pos_ - 1];
    // For example, width 6 over "Seed=123" consumes "Seed=1": the last character '1' is followed
    // by '2', so the label cut the number and the reader refuses it.
    if ((IsDigitOrPoint(last) || last == '-' || last == '+') && IsDigitOrPoint(text_[pos_]))
        throw InputError("The label of " + std::to_string(width) +
                             " characters ends inside a number: pad the label to its full width",
                         displayName_, line);
    return true;
}

std::string_view TextReader::Ahead(std::size_t count) const {
    std::string_view rest = std::string_view(text_).substr(pos_, count);
    // substr clamps `count` to what is left of the text, and the cut at the first CR or LF keeps
    // the view within the line.
    return rest.substr(0, rest.find_first_of("\r\n"));
}

bool TextReader::OnlyBlanksRemain() const {
    for (std::size_t p = pos_; p < text_.size(); ++p)
        if (static_cast<unsigned char>(text_[p]) > 32) return false;
    return true;
}

std::string_view TextReader::NextToken() {
    while (!AtEnd() && static_cast<unsigned char>(text_[pos_]) <= 32) Advance();
    // Set after the blanks are skipped, so errors name the line where the token stands, not the
    // line the previous token ended on.
    tokenLine_ = line_;
    std::size_t start = pos_;
    while (!AtEnd() && static_cast<unsigned char>(text_[pos_]) > 32) ++pos_;
    return std::string_view(text_).substr(start, pos_ - start);
}

std::int32_t TextReader::ReadInteger() {
    std::string_view token = NextToken();
    if (token.empty()) Fail(100);
    auto value = ParseInteger(token);
    if (!value) throw FileError::NotANumber(token, displayName_, tokenLine_);
    return *value;
}

double TextReader::ReadReal() {
    std::string_view token = NextToken();
    if (token.empty()) Fail(100);
    auto value = ParseReal(token);
    if (!value) throw FileError::NotANumber(token, displayName_, tokenLine_);
    return *value;
}

double TextReader::ReadFiniteReal() {
    const double value = ReadReal();
    // Refuses NaN as well as both infinities, whatever ParseReal returned.
    if (!std::isfinite(value))
        throw InputError("The parameter is beyond the largest real (about 1.8e308)", displayName_, tokenLine_);
    return value;
}

bool TextReader::AtEndOfLine() {
    while (!AtEnd() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
    return AtEnd() || text_[pos_] == '\r' || text_[pos_] == '\n';
}

void TextReader::SkipLine() {
    while (!AtEnd()) {
        char c = text_[pos_];
        Advance();
        if (c == '\n') return;
        if (c == '\r') {
            if (!AtEnd() && text_[pos_] == '\n') Advance();
            return;
        }
    }
    // Past the end the lines go on, empty: a number missing there names the line it belongs on.
    ++line_;
}

}  // namespace vellamy

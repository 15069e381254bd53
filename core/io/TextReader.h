#pragma once
// Reader of the parameter, attribute, network and CNet files.
//
// Rules: a label is skipped by count; a number skips every character with code 32 or
// below, then takes the characters up to the next such one; lines end with CR LF, LF alone or
// CR alone. A number the file must hold that lies past its end is "Read beyond end of file"
// (a list line at the end of the file is simply empty). Errors name the file and the line.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace vellamy {

class TextReader {
public:
    // Opens and reads the whole file. `displayName` is the name shown in errors.
    TextReader(const std::string& path, std::string displayName);
    // A reader over text in memory (tests, and files already read).
    static TextReader FromText(std::string text, std::string displayName);

    // Consumes `width` characters, whatever they are, but stops at a line end (false then: the
    // line is shorter than its label); refuses a label that ends inside a number (a label
    // shorter than its width would give the number's tail as the value).
    bool SkipLabel(int width);
    std::int32_t ReadInteger();  // "Invalid numeric input" when the token does not convert
    double ReadReal();
    // A model parameter: refused when beyond the largest real (an infinity would make every
    // change of the model NaN).
    double ReadFiniteReal();
    // True when only blanks or tabs remain before the line's end (or the file's end):
    // trailing blanks after the last value of a list are no further value.
    bool AtEndOfLine();
    void SkipLine();  // up to and including the next line end
    bool AtEnd() const { return pos_ >= text_.size(); }
    // Whether nothing but characters of code 32 or below remain.
    bool OnlyBlanksRemain() const;
    std::size_t Remaining() const { return text_.size() - pos_; }  // bounds counts read from the file

    // Up to `count` characters from here, short of a line end: a label looked at before it is skipped.
    std::string_view Ahead(std::size_t count) const;

    int Line() const { return line_; }  // 1-based line of the next character (past a last line without its end: the next)
    const std::string& DisplayName() const { return displayName_; }

private:
    TextReader() = default;
    std::string_view NextToken();  // empty at end of file
    [[noreturn]] void Fail(int code) const;
    void Advance();

    std::string text_;
    std::string displayName_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int tokenLine_ = 1;
};

// Whether a file exists and can be opened for reading: `File not found` etc. otherwise.
void RequireReadable(const std::string& path, const std::string& displayName);

struct InputFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using InputFile = std::unique_ptr<std::FILE, InputFileCloser>;
// Opens an input, which must be a regular file: a device (/dev/zero) or a pipe would never end
// or never begin. Errors name the file.
InputFile OpenInputFile(const std::string& path, const std::string& displayName);

// The whole of a regular file, as it stands.
std::string ReadTextFile(const std::string& path, const std::string& displayName);

// Length of the UTF-8 byte-order mark an editor may put before the first line (0 or 3): it is
// no part of the first label or number.
std::size_t ByteOrderMarkLength(std::string_view text);

// The error of a file whose last line lacks its line end: a write cut short, not a line.
[[noreturn]] void ThrowTornLastLine(const std::string& displayName, int line);

}  // namespace vellamy

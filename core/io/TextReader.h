#pragma once
// Reader of the parameter, attribute, network and CNet files.
//
// Rules: a label is skipped by count; a number skips every character with code 32 or
// below, then takes the characters up to the next such one; a number at the end of the file
// is 0; lines end with CR LF or with LF alone. Errors name the file and the line.
#include <cstdint>
#include <string>
#include <string_view>

namespace vellamy {

class TextReader {
public:
    // Opens and reads the whole file. `displayName` is the name shown in errors.
    TextReader(const std::string& path, std::string displayName);
    // A reader over text in memory (tests, and files already read).
    static TextReader FromText(std::string text, std::string displayName);

    void SkipLabel(int width);   // consumes exactly `width` characters, whatever they are
    std::int32_t ReadInteger();  // "Invalid numeric input" when the token does not convert
    double ReadReal();
    // True when only blanks or tabs remain before the line's end (or the file's end):
    // trailing blanks after the last value of a list are no further value.
    bool AtEndOfLine();
    void SkipLine();  // up to and including the next line end
    bool AtEnd() const { return pos_ >= text_.size(); }

    int Line() const { return line_; }  // 1-based line of the next character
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

}  // namespace vellamy

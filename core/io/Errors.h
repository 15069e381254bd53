#pragma once
// Every failure a user can mend travels as a VellamyError: the system's message,
// plus the file (and line) it concerns, so the front ends can tell which file to fix.
#include <stdexcept>
#include <string>
#include <string_view>

namespace vellamy {

class VellamyError : public std::runtime_error {
public:
    explicit VellamyError(std::string message, std::string fileName = {}, int line = 0);

    // The system's own text, e.g. "File not found".
    const std::string& Message() const { return message_; }
    const std::string& FileName() const { return fileName_; }
    int Line() const { return line_; }  // 1-based; 0 when not known

    // What the message concerns in this case, shown after it: the text that did not convert,
    // the folder a file was looked for in. Empty when the message says all.
    const std::string& Detail() const { return detail_; }

    // Message (and detail), then the file (and line) on a line of its own: what the window shows.
    std::string DisplayText() const;
    // The same on one line, file first, as compilers and shells report: "SParams.evn, line 6:
    // Invalid numeric input". What the command line prints.
    std::string OneLineText() const;

protected:
    void SetDetail(std::string detail) { detail_ = std::move(detail); }

private:
    std::string message_;
    std::string fileName_;
    int line_;
    std::string detail_;
};

// Failures of the text-file layer, numbered as the operating system and the
// file layer number them (2 not found, 3 bad name, 4 too many files, 5 access denied,
// 100 read past end, 101 disk full, 106 malformed number, 120 not a regular file, 121 an output
// that is a symbolic link).
class FileError : public VellamyError {
public:
    FileError(int code, std::string fileName, int line = 0, std::string detail = {});
    int Code() const { return code_; }
    static std::string MessageFor(int code);
    // The error of opening `path` (shown as `displayName`) under errno `errnoValue`; "File not
    // found" names the folder the file was looked for in, and `hint` says how to mend it.
    static FileError Opening(int errnoValue, const std::string& path, std::string displayName,
                             const std::string& hint = {});
    // "Invalid numeric input" with the text that did not convert; a comma in it is most likely
    // a decimal comma, so the detail says that the separator is a point.
    static FileError NotANumber(std::string_view text, std::string fileName, int line);

private:
    int code_;
};

// Code of an errno value as the file layer reports it.
int FileErrorCode(int errnoValue);

// A setting that breaks a limit of the model ("N must lie in 2..1000000"), with its file and line.
class InputError : public VellamyError {
public:
    using VellamyError::VellamyError;
};

// An integer field of the window or an option of the command line that does not convert.
class FieldError : public VellamyError {
public:
    explicit FieldError(const std::string& text);
};

// A fault of the program itself, never of its input: a broken invariant, found by
// VELLAMY_CHECK. It names the source line, so that a report of it points at the code.
class InternalError : public std::logic_error {
public:
    InternalError(const std::string& what, const char* sourceFile, int sourceLine);
};

// Checks an invariant in every build (not only debug ones): a user can never reach a failed
// check, so one is a bug report, not an input error.
#define VELLAMY_CHECK(condition, what)                                              \
    do {                                                                            \
        if (!(condition)) throw ::vellamy::InternalError((what), __FILE__, __LINE__); \
    } while (false)

// Raised at a step boundary when the user asked the running task to stop.
class TaskStopped : public std::runtime_error {
public:
    TaskStopped() : std::runtime_error("Stopped") {}
};

}  // namespace vellamy

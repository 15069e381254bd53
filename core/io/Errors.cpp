#include "io/Errors.h"

#include <cerrno>

namespace vellamy {

VellamyError::VellamyError(std::string message, std::string fileName, int line)
    : std::runtime_error(message), message_(std::move(message)), fileName_(std::move(fileName)), line_(line) {}

std::string VellamyError::DisplayText() const {
    std::string text = message_;
    if (!fileName_.empty()) {
        text += "\n" + fileName_;
        if (line_ > 0) text += ", line " + std::to_string(line_);
    }
    return text;
}

std::string VellamyError::OneLineText() const {
    if (fileName_.empty()) return message_;
    std::string where = fileName_;
    if (line_ > 0) where += ", line " + std::to_string(line_);
    return where + ": " + message_;
}

std::string FileError::MessageFor(int code) {
    switch (code) {
        case 2: return "File not found";
        case 3: return "Invalid filename";
        case 4: return "Too many open files";
        case 5: return "File access denied";
        case 100: return "Read beyond end of file";
        case 101: return "Disk full";
        case 106: return "Invalid numeric input";
        case 120: return "The file is not a regular file";
        case 121: return "The output is a symbolic link, and links are never followed";
        default: return "I/O error " + std::to_string(code);
    }
}

FileError::FileError(int code, std::string fileName, int line)
    : VellamyError(MessageFor(code), std::move(fileName), line), code_(code) {}

int FileErrorCode(int errnoValue) {
    switch (errnoValue) {
        case ENOENT: return 2;
        case ENAMETOOLONG:
        case EINVAL:
        case ENOTDIR:
        case EISDIR: return 3;
        case EMFILE:
        case ENFILE: return 4;
        case EACCES:
        case EPERM:
        case EROFS: return 5;
        case ENOSPC:
        case EDQUOT: return 101;
        case ELOOP: return 121;
        default: return errnoValue;
    }
}

InternalError::InternalError(const std::string& what, const char* sourceFile, int sourceLine)
    : std::logic_error("Internal error: " + what + " (" + sourceFile + ":" + std::to_string(sourceLine) + ")") {}

FieldError::FieldError(const std::string& text) : VellamyError("'" + text + "' is not a valid integer value") {}

}  // namespace vellamy

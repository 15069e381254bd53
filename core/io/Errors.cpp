/*
 * Builds the texts of the error types declared with it and maps errno values onto the file layer's
 * codes. VellamyError keeps message, file, line and detail apart and joins them only when shown,
 * in two layouts. FileError takes its message from its code and sets its detail through the
 * protected setter; Opening and NotANumber compose that detail. An errno that FileErrorCode does
 * not map passes through unchanged and gets the generic "I/O error" text from MessageFor.
 */
#include "io/Errors.h"

#include <cerrno>
#include <filesystem>

namespace vellamy {

// The base what() gets the bare message only; the file, line and detail stay apart for the two
// text forms below.
VellamyError::VellamyError(std::string message, std::string fileName, int line)
    : std::runtime_error(message), message_(std::move(message)), fileName_(std::move(fileName)), line_(line) {}

std::string VellamyError::DisplayText() const {
    std::string text = message_;
    if (!detail_.empty()) text += ": " + detail_;
    if (!fileName_.empty()) {
        text += "\n" + fileName_;
        if (line_ > 0) text += ", line " + std::to_string(line_);
    }
    return text;
}

std::string VellamyError::OneLineText() const {
    const std::string said = detail_.empty() ? message_ : message_ + ": " + detail_;
    if (fileName_.empty()) return said;
    std::string where = fileName_;
    if (line_ > 0) where += ", line " + std::to_string(line_);
    return where + ": " + said;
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
        case 122: return "The name is a folder, not a file";
        default: return "I/O error " + std::to_string(code);
    }
}

FileError::FileError(int code, std::string fileName, int line, std::string detail)
    : VellamyError(MessageFor(code), std::move(fileName), line), code_(code) {
    // The detail goes through SetDetail because the base constructor takes none.
    SetDetail(std::move(detail));
}

FileError FileError::Opening(int errnoValue, const std::string& path, std::string displayName,
                             const std::string& hint) {
    const int code = FileErrorCode(errnoValue);
    if (code != 2 || path.empty()) return FileError(code, std::move(displayName));
    std::error_code failed;
    // The path is made absolute and normalised, so the folder reads without "." or ".." steps; if
    // that fails, the path's own folder is used as given, and an empty one shows as ".".
    std::filesystem::path folder = std::filesystem::absolute(path, failed).lexically_normal().parent_path();
    if (failed) folder = std::filesystem::path(path).parent_path();
    std::string detail = "looked for in " + (folder.empty() ? std::string(".") : folder.string());
    if (!hint.empty()) detail += "; " + hint;
    return FileError(code, std::move(displayName), 0, std::move(detail));
}

FileError FileError::NotANumber(std::string_view text, std::string fileName, int line) {
    constexpr std::size_t kShown = 40;  // a whole line read as one word shows only its start
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a literal + a temporary string.
    std::string detail = "'";
    detail += text.substr(0, kShown);
    detail += text.size() > kShown ? "...'" : "'";
    // Example: the text "3,5" gives the detail "'3,5' (the decimal separator is a point)".
    if (text.find(',') != std::string_view::npos) detail += " (the decimal separator is a point)";
    return FileError(106, std::move(fileName), line, std::move(detail));
}

int FileErrorCode(int errnoValue) {
    switch (errnoValue) {
        case ENOENT: return 2;
        case ENAMETOOLONG:
        case EINVAL:
        case ENOTDIR: return 3;
        case EISDIR: return 122;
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

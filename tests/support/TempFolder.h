/*
 * Gives each test its own folder under the system temporary directory, named from two random
 * draws. The constructor creates the folder and the destructor deletes it with everything in it.
 * Copying is forbidden, so one folder is never removed twice. The helpers take file names relative
 * to the folder.
 */
#pragma once
// A fresh folder per test, removed afterwards, with helpers to write and read files.
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <span>
#include <string>

namespace vellamy::testing {

class TempFolder {
public:
    TempFolder() {
        std::random_device device;
        path_ = std::filesystem::temp_directory_path() / ("vellamy-test-" + std::to_string(device()) + "-" +
                                                          std::to_string(device()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        // Removal errors are caught in the error code, so the destructor never throws.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

    void Write(const std::string& name, const std::string& text) const {
        // Binary mode keeps CR LF exactly as written.
        std::ofstream out(File(name), std::ios::binary);
        out << text;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(File(name), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

private:
    std::filesystem::path path_;
};

// Joins lines with CR LF after each.
inline std::string CrLf(std::span<const std::string> lines) {
    std::string text;
    // The last line also gets CR LF, so CrLf({"a", ""}) is "a\r\n\r\n".
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}
inline std::string CrLf(std::initializer_list<std::string> lines) {
    return CrLf(std::span<const std::string>(lines.begin(), lines.size()));
}

}  // namespace vellamy::testing

#pragma once
// The fuzzer's bytes as the readers' in-memory sources. A target that reads two files (a
// parameter file and its attribute file) takes them split at the first NUL byte.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "io/Errors.h"
#include "io/TextReader.h"

namespace vellamy::fuzz {

inline std::string Text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

inline std::pair<std::string, std::string> SplitAtNul(const std::string& text) {
    const auto nul = text.find('\0');
    if (nul == std::string::npos) return {text, std::string()};
    return {text.substr(0, nul), text.substr(nul + 1)};
}

// Runs a reader: it either loads or throws the system's error. Anything else (an internal
// fault, a bad_alloc, a sanitizer report) escapes and is a finding.
// The bytes as a regular file for the readers that open a path: a memory file, by the path of
// its descriptor.
class MemoryFile {
public:
    explicit MemoryFile(const std::string& text) : fd_(::memfd_create("fuzz", MFD_CLOEXEC)) {
        if (fd_ < 0) return;
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
    }
    ~MemoryFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
    std::string Path() const { return "/proc/self/fd/" + std::to_string(fd_); }

private:
    int fd_;
};

template <class Read>
void Expect(Read read) {
    try {
        read();
    } catch (const VellamyError&) {
    }
}

}  // namespace vellamy::fuzz

#include "io/FileSink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace vellamy {

namespace {

// For the tests of what a kill leaves: with VELLAMY_TEST_KILL_AFTER_BYTES=k in the environment
// the process kills itself (SIGKILL, as kill -9 does) once k bytes of its files went out, at
// whatever point of a write that falls.
class KillAfterBytes {
public:
    KillAfterBytes() {
        const char* text = std::getenv("VELLAMY_TEST_KILL_AFTER_BYTES");
        if (text && *text) limit_ = std::strtoll(text, nullptr, 10);
    }
    // How many of `size` bytes may go out before the kill.
    std::size_t Allowed(std::size_t size) {
        if (limit_ < 0) return size;
        const long long before = sent_.fetch_add(static_cast<long long>(size));
        return before >= limit_ ? 0 : static_cast<std::size_t>(std::min<long long>(limit_ - before, static_cast<long long>(size)));
    }

private:
    long long limit_ = -1;
    std::atomic<long long> sent_{0};
};

KillAfterBytes& TestKill() {
    static KillAfterBytes kill;
    return kill;
}

}  // namespace

int WriteAll(int fd, const char* data, std::size_t size, std::size_t& written) {
    written = 0;
    const std::size_t allowed = TestKill().Allowed(size);
    if (allowed < size) {
        std::size_t part = 0;
        while (part < allowed) {
            const ssize_t n = ::write(fd, data + part, allowed - part);
            if (n <= 0) break;
            part += static_cast<std::size_t>(n);
        }
        ::kill(::getpid(), SIGKILL);
    }
    while (written < size) {
        const ssize_t n = ::write(fd, data + written, size - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return ENOSPC;
        written += static_cast<std::size_t>(n);
    }
    return 0;
}

std::string TemporaryPathOf(const std::string& path, long pid) {
    const std::size_t slash = path.rfind('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(0, start) + "." + path.substr(start) + ".part-" + std::to_string(pid);
}

bool IsTemporaryName(const std::string& name, std::string& written) {
    const std::size_t mark = name.rfind(".part-");
    if (name.size() < 2 || name[0] != '.' || mark == std::string::npos || mark < 2) return false;
    if (mark + 6 == name.size()) return false;
    for (std::size_t k = mark + 6; k < name.size(); ++k)
        if (name[k] < '0' || name[k] > '9') return false;
    written = name.substr(1, mark - 1);
    return true;
}

namespace {

class PosixFileSink final : public FileSink {
public:
    // `temporary` empty: the file is written under its own name.
    PosixFileSink(int fd, std::string path, std::string temporary, std::uint64_t size, std::uint64_t wholeLines)
        : fd_(fd), path_(std::move(path)), temporary_(std::move(temporary)), size_(size), wholeLines_(wholeLines) {}
    ~PosixFileSink() override { Close(); }

    int Write(const char* data, std::size_t size, std::size_t& written) override {
        return WriteAll(fd_, data, size, written);
    }
    int Truncate(std::uint64_t size) override {
        if (fd_ < 0) return EBADF;
        struct stat info {};
        if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) return 0;
        return ::ftruncate(fd_, static_cast<off_t>(size)) == 0 ? 0 : errno;
    }
    int Close() override {
        if (fd_ < 0) return 0;
        // Starts the file on its way to the disk without waiting: the task's one sync at its end
        // then finds little left to write, and no writer waits here.
        if (!temporary_.empty()) ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
        const int result = ::close(fd_) == 0 ? 0 : errno;
        fd_ = -1;
        return result;
    }
    int Publish() override {
        if (temporary_.empty()) return 0;
        // The rename replaces the final name (a symbolic link there included) in one step:
        // a reader sees the earlier file or this one, never a part.
        if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
            const int error = errno;
            Remove();
            return error;
        }
        temporary_.clear();
        return 0;
    }
    void Remove() override {
        Close();
        if (!temporary_.empty()) ::unlink(temporary_.c_str());
        temporary_.clear();
    }
    std::uint64_t Size() const override { return size_; }
    std::uint64_t WholeLinesSize() const override { return wholeLines_; }

private:
    int fd_;
    std::string path_;
    std::string temporary_;
    std::uint64_t size_;
    std::uint64_t wholeLines_;
};

// Length of `fd`'s bytes up to and including its last line end (LF or lone CR).
bool WholeLinesLength(int fd, std::uint64_t size, std::uint64_t& length) {
    std::vector<char> block(1 << 16);
    std::uint64_t end = size;
    while (end > 0) {
        const std::uint64_t start = end > block.size() ? end - block.size() : 0;
        const std::size_t n = static_cast<std::size_t>(end - start);
        std::size_t got = 0;
        while (got < n) {
            const ssize_t r = ::pread(fd, block.data() + got, n - got, static_cast<off_t>(start + got));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) return false;
            got += static_cast<std::size_t>(r);
        }
        for (std::size_t k = n; k-- > 0;)
            if (block[k] == '\n' || block[k] == '\r') {
                length = start + k + 1;
                return true;
            }
        end = start;
    }
    length = 0;
    return true;
}

}  // namespace

std::unique_ptr<FileSink> OpenWholeFileSink(const std::string& path, int& error) {
    error = 0;
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            error = EISDIR;
            return nullptr;
        }
        if (S_ISCHR(info.st_mode)) {
            // /dev/null, /dev/full: nothing to tear and no folder to rename in.
            const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
            if (fd < 0) {
                error = errno;
                return nullptr;
            }
            return std::make_unique<PosixFileSink>(fd, path, std::string(), 0, 0);
        }
    }
    const std::string temporary = TemporaryPathOf(path, static_cast<long>(::getpid()));
    // A temporary of this pid can only be left by a dead process that had it before.
    ::unlink(temporary.c_str());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    return std::make_unique<PosixFileSink>(fd, path, temporary, 0, 0);
}

std::uint64_t AppendOffsetOf(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return 0;
    struct stat info {};
    std::uint64_t length = 0;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        !WholeLinesLength(fd, static_cast<std::uint64_t>(info.st_size), length))
        length = 0;
    ::close(fd);
    return length;
}

std::unique_ptr<FileSink> OpenAppendSink(const std::string& path, int& error) {
    error = 0;
    const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = errno;
        ::close(fd);
        return nullptr;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        error = S_ISDIR(info.st_mode) ? EISDIR : 120;
        return nullptr;
    }
    const std::uint64_t size = static_cast<std::uint64_t>(info.st_size);
    std::uint64_t wholeLines = 0;
    if (!WholeLinesLength(fd, size, wholeLines)) {
        error = errno ? errno : EIO;
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<PosixFileSink>(fd, path, std::string(), size, wholeLines);
}

}  // namespace vellamy

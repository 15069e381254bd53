#include "io/FileSink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace vellamy {
namespace {

class PosixFileSink final : public FileSink {
public:
    PosixFileSink(int fd, std::string path, bool regular, std::uint64_t size, bool endsWithLineEnd)
        : fd_(fd), path_(std::move(path)), regular_(regular), size_(size), endsWithLineEnd_(endsWithLineEnd) {}
    ~PosixFileSink() override { Close(); }

    int Write(const char* data, std::size_t size, std::size_t& written) override {
        written = 0;
        while (written < size) {
            const ssize_t n = ::write(fd_, data + written, size - written);
            if (n < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            if (n == 0) return ENOSPC;
            written += static_cast<std::size_t>(n);
        }
        return 0;
    }
    int Truncate(std::uint64_t size) override {
        if (!regular_) return 0;
        return ::ftruncate(fd_, static_cast<off_t>(size)) == 0 ? 0 : errno;
    }
    int Sync() override {
        if (!regular_) return 0;  // a device such as /dev/full or a pipe has nothing to sync
        return ::fsync(fd_) == 0 ? 0 : errno;
    }
    int Close() override {
        if (fd_ < 0) return 0;
        const int result = ::close(fd_) == 0 ? 0 : errno;
        fd_ = -1;
        return result;
    }
    void Remove() override {
        Close();
        if (regular_) std::remove(path_.c_str());
    }
    std::uint64_t Size() const override { return size_; }
    bool EndsWithLineEnd() const override { return endsWithLineEnd_; }

private:
    int fd_;
    std::string path_;
    bool regular_;
    std::uint64_t size_;
    bool endsWithLineEnd_;
};

}  // namespace

std::unique_ptr<FileSink> OpenFileSink(const std::string& path, bool append, int& error) {
    error = 0;
    const int fd = append ? ::open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC)
                          : ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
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
    if (S_ISDIR(info.st_mode)) {
        ::close(fd);
        error = EISDIR;
        return nullptr;
    }
    const bool regular = S_ISREG(info.st_mode);
    const std::uint64_t size = regular ? static_cast<std::uint64_t>(info.st_size) : 0;
    bool endsWithLineEnd = true;
    if (append && size > 0) {
        char last = 0;
        if (::pread(fd, &last, 1, static_cast<off_t>(size - 1)) != 1) {
            error = errno ? errno : EIO;
            ::close(fd);
            return nullptr;
        }
        endsWithLineEnd = last == '\n' || last == '\r';
    }
    return std::make_unique<PosixFileSink>(fd, path, regular, size, endsWithLineEnd);
}

}  // namespace vellamy

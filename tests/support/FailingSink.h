/*
 * Lets file-writing code be tested against a full disk. The sink writes into a MemoryFile that the
 * test also holds through a shared pointer, so the test can still read the bytes and the
 * Published, Closed and Removed flags after the sink is gone.
 */
#pragma once
// A file in memory whose disk fills at a chosen byte: every write past it fails with ENOSPC
// after writing what still fits, as a full disk does.
#include <cerrno>
#include <memory>
#include <string>

#include "io/FileSink.h"

namespace vellamy::testing {

struct MemoryFile {
    std::string Bytes;
    bool Published = false, Closed = false, Removed = false;
};

class FailingSink final : public FileSink {
public:
    FailingSink(std::shared_ptr<MemoryFile> file, std::size_t failAt)
        : file_(std::move(file)), failAt_(failAt), size_(file_->Bytes.size()) {}

    int Write(const char* data, std::size_t size, std::size_t& written) override {
        // Room is whatever is left before failAt; with failAt 10 and 8 bytes held, a 5-byte write
        // keeps 2 bytes and returns ENOSPC.
        const std::size_t room = failAt_ > file_->Bytes.size() ? failAt_ - file_->Bytes.size() : 0;
        written = std::min(size, room);
        file_->Bytes.append(data, written);
        return written == size ? 0 : ENOSPC;
    }
    int Truncate(std::uint64_t size) override {
        file_->Bytes.resize(static_cast<std::size_t>(size));
        return 0;
    }
    int Publish() override {
        file_->Published = true;
        return 0;
    }
    int Close() override {
        file_->Closed = true;
        return 0;
    }
    void Remove() override {
        file_->Closed = file_->Removed = true;
        file_->Bytes.clear();
    }
    // Size is the file's length when the sink was made and does not follow later writes or
    // truncation.
    std::uint64_t Size() const override { return size_; }
    std::uint64_t WholeLinesSize() const override {
        const std::size_t end = file_->Bytes.find_last_of("\r\n", size_ == 0 ? 0 : size_ - 1);
        return size_ == 0 || end == std::string::npos ? 0 : end + 1;
    }

private:
    std::shared_ptr<MemoryFile> file_;
    std::size_t failAt_;
    std::size_t size_;
};

}  // namespace vellamy::testing

#pragma once
// Where a TextWriter's bytes go: an open file, or (in tests) a sink that fails at a chosen byte.
//
// Every call returns 0 or the errno of its failure, so the writer can tell a full disk from a
// denied access and cut the file back to its last whole line.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace vellamy {

class FileSink {
public:
    virtual ~FileSink() = default;
    // Hands the bytes to the operating system; `written` is how many went out, also on failure.
    virtual int Write(const char* data, std::size_t size, std::size_t& written) = 0;
    virtual int Truncate(std::uint64_t size) = 0;
    virtual int Sync() = 0;   // to the disk
    virtual int Close() = 0;
    // Removes the file again (after Close): only a regular file this writer created or replaced.
    virtual void Remove() = 0;
    virtual std::uint64_t Size() const = 0;  // at opening
    virtual bool EndsWithLineEnd() const = 0;  // at opening; true when empty
};

// An open file: Create replaces or creates it, Append opens an existing one (never creates).
// Returns null and sets `error` to the errno when it cannot be opened.
std::unique_ptr<FileSink> OpenFileSink(const std::string& path, bool append, int& error);

}  // namespace vellamy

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
    virtual int Close() = 0;
    // After Close: a whole file takes its final name (a line file has it already).
    virtual int Publish() = 0;
    // Removes what this writer wrote of a whole file (its temporary); never the final file.
    virtual void Remove() = 0;
    virtual std::uint64_t Size() const = 0;  // at opening
    // At opening: the length up to the end of its last line end (Size when the file ends with one).
    virtual std::uint64_t WholeLinesSize() const = 0;
};

// Temporary name of a whole file while it is written: "." + name + ".part-" + pid, beside it.
std::string TemporaryPathOf(const std::string& path, long pid);
// Whether `name` (no folder) is such a temporary; `written` is the final name it stands for.
bool IsTemporaryName(const std::string& name, std::string& written);

// A whole file: written under its temporary name, renamed over `path` by Publish. A device
// (such as /dev/null) is written directly. A line file: Append opens an existing regular file,
// never through a symbolic link (ELOOP) and never creating it.
// Returns null and sets `error` to the errno (or 120 for a file that is not regular) on failure.
std::unique_ptr<FileSink> OpenWholeFileSink(const std::string& path, int& error);
std::unique_ptr<FileSink> OpenAppendSink(const std::string& path, int& error);

// Where lines appended to `path` begin: after its last line end (a torn last line is cut
// first); 0 when there is no such file.
std::uint64_t AppendOffsetOf(const std::string& path);

// A write of `size` bytes in as many system calls as it takes (a signal can cut one short).
int WriteAll(int fd, const char* data, std::size_t size, std::size_t& written);

}  // namespace vellamy

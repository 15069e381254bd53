/*
 * Enforces one writer per output through open-file-description byte-range locks on one lock file.
 * Each declared output maps to lock-file bytes derived from a hash of its name; a numbered family
 * maps to a run of consecutive bytes inside its hash slot. Callers add outputs with File and
 * Family, then call Acquire. Acquire clears unheld records, opens the lock file, publishes this
 * lock's own locked record, then takes each range without waiting; on a conflict, Refuse reads the
 * other records to name the holder. Once every range is held, covered temporaries are removed, and
 * the destructor drops the record and, by closing descriptors, every lock.
 */
#include "io/OutputLock.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>

#include "io/Errors.h"
#include "io/FileSink.h"

namespace vellamy {
namespace {

constexpr const char* kRecordPrefix = ".vellamy-task.";
constexpr std::int64_t kNumbers = std::int64_t{1} << 32;  // numbers of a family: 0 .. 2^32 - 1
constexpr std::uint64_t kSlots = std::uint64_t{1} << 30;  // names, spread by their hash

std::int64_t SlotStart(const std::string& key) {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (unsigned char c : key) hash = (hash ^ c) * 1099511628211ull;
    // Each name gets its own slot of 2^32 bytes, so a family's numbers never leave it: the largest
    // offset is below 2^30 * 2^32 = 2^62, which fits the signed 64-bit off_t. For example, a hash
    // whose remainder is 3 starts at 3 * 2^32.
    return static_cast<std::int64_t>(hash % kSlots) * kNumbers;
}

struct flock Region(short type, std::int64_t start, std::int64_t length) {
    struct flock region {};
    region.l_type = type;
    region.l_whence = SEEK_SET;
    region.l_start = static_cast<off_t>(start);
    // A length of 0 means up to the end of the file and beyond, which is how Held and WriteRecord
    // probe or lock a whole record file.
    region.l_len = static_cast<off_t>(length);
    return region;
}

// Whether the system refuses byte-range locks on this file system at all (then none are taken).
bool LocksUnsupported(int error) { return error == EINVAL || error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS; }

// Whether a task still holds the record file at `path` (its lock is taken).
bool Held(const std::string& path) {
    // A record file that cannot be opened, for example because it is already gone, counts as not
    // held, so the caller may unlink it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    struct flock probe = Region(F_WRLCK, 0, 0);
    // F_OFD_GETLK reports a conflicting lock of any other open file description, so a record still
    // locked by this same process through another descriptor also counts as held.
    const bool held = ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

std::string HostName() {
    char name[256] = {};
    // The buffer is zeroed and one byte is kept back, so the name stays terminated even when the
    // system truncates it.
    if (::gethostname(name, sizeof name - 1) != 0) return "host";
    return name;
}

// A family's number as its files write it: digits, no leading zero ("SNet03.txt" is no file of
// the family, and its writer's temporary is not a dead writer's).
bool PlainDigits(const std::string& text, std::size_t from, std::size_t to) {
    // A lone "0" is accepted, but "03" is not, so that a name such as "SNet03.txt" never maps to
    // number 3.
    if (from >= to || (text[from] == '0' && to - from > 1)) return false;
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(from), text.begin() + static_cast<std::ptrdiff_t>(to),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// Whether `rest` is `suffix` with its "*" standing for a number.
bool MatchesSuffix(const std::string& rest, const std::string& suffix) {
    const std::size_t star = suffix.find('*');
    if (star == std::string::npos) return rest == suffix;
    const std::string head = suffix.substr(0, star), tail = suffix.substr(star + 1);
    // The strict greater-than leaves room for at least one digit where the star stands;
    // PlainDigits then checks that part.
    return rest.size() > head.size() + tail.size() && rest.compare(0, head.size(), head) == 0 &&
           rest.compare(rest.size() - tail.size(), tail.size(), tail) == 0 &&
           PlainDigits(rest, head.size(), rest.size() - tail.size());
}

}  // namespace

OutputLock::OutputLock(std::filesystem::path folder, std::string task) : folder_(std::move(folder)), task_(std::move(task)) {}

// The record is unlinked while its lock is still held, and the range locks go last, when lockFd_
// closes. The record path is set only after a successful rename, so a failed WriteRecord leaves
// nothing here to unlink.
OutputLock::~OutputLock() {
    if (!recordPath_.empty()) ::unlink(recordPath_.c_str());
    if (recordFd_ >= 0) ::close(recordFd_);
    if (lockFd_ >= 0) ::close(lockFd_);
}

OutputLock& OutputLock::File(const std::string& name) {
    Range range;
    range.Stem = name;
    range.Start = SlotStart(name);
    range.Length = 1;
    ranges_.push_back(range);
    return *this;
}

OutputLock& OutputLock::Family(const std::string& stem, const std::string& suffix, std::int64_t first, std::int64_t last) {
    // Out-of-range bounds are pulled into 0..2^32-1, and a last below first becomes first. For
    // example, first = -3 and last = -1 give first = last = 0 and a length of 1.
    first = std::clamp<std::int64_t>(first, 0, kNumbers - 1);
    last = std::clamp<std::int64_t>(last, first, kNumbers - 1);
    Range range;
    range.Stem = stem;
    range.Suffix = suffix;
    range.Numbered = true;
    range.First = first;
    range.Last = last;
    // The slot key joins stem and suffix with "#", so a family hashes apart from a File with the
    // same stem.
    range.Start = SlotStart(stem + "#" + suffix) + first;
    range.Length = last - first + 1;
    ranges_.push_back(range);
    return *this;
}

bool OutputLock::Covers(const std::string& name) const {
    for (const Range& range : ranges_) {
        if (!range.Numbered) {
            if (name == range.Stem) return true;
            continue;
        }
        if (name.compare(0, range.Stem.size(), range.Stem) != 0) continue;
        std::size_t end = range.Stem.size();
        while (end < name.size() && name[end] >= '0' && name[end] <= '9') ++end;
        // At most 12 digits keeps std::stoll below its overflow; such a number already exceeds any
        // Last.
        if (!PlainDigits(name, range.Stem.size(), end) || end - range.Stem.size() > 12) continue;
        // For example, with stem "IOut", suffix "-*.txt" and name "IOut12-3.txt", the digits end
        // at 6, k is 12, and the rest "-3.txt" matches "-" + digits + ".txt".
        const std::int64_t k = std::stoll(name.substr(range.Stem.size(), end - range.Stem.size()));
        if (k >= range.First && k <= range.Last && MatchesSuffix(name.substr(end), range.Suffix)) return true;
    }
    return false;
}

void OutputLock::WriteRecord() {
    // One per lock, not per process: the window may hold one for each task it runs.
    const std::string path = (folder_ / (kRecordPrefix + HostName() + "." + std::to_string(::getpid()) + "." +
                                         std::to_string(reinterpret_cast<std::uintptr_t>(this))))
                                 .string();
    const std::string fresh = path + ".new";
    // Locked before it bears its name, so that no other task takes it for a leftover.
    ::unlink(fresh.c_str());
    // O_EXCL with the preceding unlink makes sure this descriptor is a fresh file of its own,
    // never a link someone else left in place.
    recordFd_ = ::open(fresh.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (recordFd_ < 0) throw FileError(FileErrorCode(errno), kLockFileName);
    struct flock whole = Region(F_WRLCK, 0, 0);
    // Where the file system refuses locks, the record is still written unlocked, and Acquire
    // returns before it enforces anything.
    if (::fcntl(recordFd_, F_OFD_SETLK, &whole) != 0 && !LocksUnsupported(errno)) {
        const int error = errno;
        ::unlink(fresh.c_str());
        throw FileError(FileErrorCode(error), kLockFileName);
    }
    std::ostringstream text;
    // Refuse parses this layout: key and value pairs separated by blanks, with one "range start
    // length" line for each declared output.
    text << "task " << task_ << "\npid " << ::getpid() << "\nhost " << HostName() << "\n";
    for (const Range& range : ranges_) text << "range " << range.Start << " " << range.Length << "\n";
    const std::string bytes = text.str();
    std::size_t written = 0;
    if (const int error = WriteAll(recordFd_, bytes.data(), bytes.size(), written)) {
        ::unlink(fresh.c_str());
        throw FileError(FileErrorCode(error), kLockFileName);
    }
    // Only the rename gives the record its final name, so no other task ever reads a half-written
    // one.
    if (std::rename(fresh.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(fresh.c_str());
        throw FileError(FileErrorCode(error), kLockFileName);
    }
    recordPath_ = path;
}

void OutputLock::Acquire() {
    namespace fs = std::filesystem;
    const fs::path folder = folder_.empty() ? fs::path(".") : folder_;
    // Leftovers of tasks that are gone: their records.
    std::error_code error;
    // Iteration errors land in `error` and end the loop quietly, so an unreadable folder skips
    // this cleanup instead of failing.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kRecordPrefix, 0) == 0 && !Held(entry.path().string())) ::unlink(entry.path().c_str());
    }
    const std::string lockPath = (folder / kLockFileName).string();
    lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (lockFd_ < 0) throw FileError(FileErrorCode(errno), kLockFileName);
    // The record goes out before any range is locked, so any task holding a range already has a
    // record that names it for Refuse.
    WriteRecord();
    for (const Range& range : ranges_) {
        struct flock region = Region(F_WRLCK, range.Start, range.Length);
        // F_OFD_SETLK never waits: a held range fails at once with EAGAIN or EACCES. Ranges taken
        // before a refusal stay locked until the destructor closes lockFd_.
        if (::fcntl(lockFd_, F_OFD_SETLK, &region) == 0) continue;
        if (LocksUnsupported(errno)) return;  // nothing to enforce with, nothing to clean safely
        if (errno != EAGAIN && errno != EACCES) throw FileError(FileErrorCode(errno), kLockFileName);
        Refuse(range);
    }
    // Every writer of these outputs locks them first: a temporary of one is a dead writer's.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        std::string written;
        // This runs only once every range is held, so no live writer of a covered output can own
        // the temporary being removed.
        if (IsTemporaryName(entry.path().filename().string(), written) && Covers(written))
            ::unlink(entry.path().c_str());
    }
}

void OutputLock::Refuse(const Range& range) {
    // Which of the range's files: the first one the other task holds.
    struct flock probe = Region(F_WRLCK, range.Start, range.Length);
    std::int64_t at = range.Start;
    // The conflicting lock may start before this range, hence the max. For example, with Start = S
    // + 5 (First 5) and another task holding S..S+9, l_start is S, at becomes S + 5, and the file
    // named is number 5.
    if (::fcntl(lockFd_, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK)
        at = std::max<std::int64_t>(range.Start, probe.l_start);
    std::string file = range.Stem;
    if (range.Numbered) {
        std::string suffix = range.Suffix;
        file = range.Stem + std::to_string(range.First + (at - range.Start)) + suffix;
    }
    std::string owner;
    namespace fs = std::filesystem;
    std::error_code error;
    const std::string host = HostName();
    for (const auto& entry : fs::directory_iterator(folder_.empty() ? fs::path(".") : folder_, error)) {
        const std::string path = entry.path().string();
        // Only other records that are still locked are read, so leftovers of dead tasks cannot be
        // named as owners.
        if (entry.path().filename().string().rfind(kRecordPrefix, 0) != 0 || path == recordPath_ || !Held(path)) continue;
        std::ifstream in(path);
        std::string key, task, pid, where;
        bool holds = false;
        while (in >> key) {
            if (key == "task") in >> task;
            else if (key == "pid") in >> pid;
            else if (key == "host") in >> where;
            else if (key == "range") {
                std::int64_t start = 0, length = 0;
                in >> start >> length;
                if (at >= start && at - start < length) holds = true;
            } else {
                // An unknown key ends the parse of that record; the ranges read before it still
                // count.
                break;
            }
        }
        if (!holds) continue;
        // The host appears only when it differs from this machine's, as on a shared file system.
        owner = " (" + task + ", pid " + pid + (where != host ? " on " + where : std::string()) + ")";
        break;
    }
    // When no record claims the byte, the message simply has no owner part.
    throw VellamyError(file + " is being written by another vellamy task" + owner);
}

}  // namespace vellamy

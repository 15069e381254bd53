#pragma once
// One writer per output file. Before a task starts, its runner locks every output the task
// declares, and a second task that would write one of them refuses at once, naming the file and
// the task that writes it ("SStats.evn is being written by another vellamy task (simulate,
// pid 4711)").
//
// The locks are open-file-description byte-range locks on one lock file in the working folder
// (".vellamy.lock"): a byte per file of its own, a range of numbers per numbered family, so
// that tasks with disjoint outputs (the job-array units of a cluster run) go side by side. The
// system releases them when the process ends, however it ends, and they hold across the
// machines of a shared file system that supports them. The outputs themselves are never locked
// (a rename replaces them). Who holds a range is told by a record file per lock
// (".vellamy-task." + host + "." + pid + "." + a number, locked while the lock is held), which
// names the task and its ranges; a record whose lock is free is a leftover and is removed.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vellamy {

inline constexpr const char* kLockFileName = ".vellamy.lock";
inline constexpr std::int64_t kMaxFamilyNumber = (std::int64_t{1} << 32) - 1;  // a family's numbers: 0 and up to this

class OutputLock {
public:
    OutputLock(std::filesystem::path folder, std::string task);
    OutputLock(const OutputLock&) = delete;
    OutputLock& operator=(const OutputLock&) = delete;
    ~OutputLock();  // releases every lock

    // A file of its own, named as the user names it.
    OutputLock& File(const std::string& name);
    // Files stem + k + suffix for k in first..last; a "*" in the suffix stands for a number
    // (a run's: "IOut" + k + "-*.txt").
    OutputLock& Family(const std::string& stem, const std::string& suffix, std::int64_t first, std::int64_t last);

    // Takes every lock, or throws a VellamyError naming the first output another task holds;
    // then removes what writers that are gone left of these outputs (their temporaries).
    void Acquire();

    // Whether `name` is one of the outputs added.
    bool Covers(const std::string& name) const;

    struct Range {
        std::string Stem, Suffix;  // a file of its own: its name, no suffix
        bool Numbered = false;
        std::int64_t First = 0, Last = 0;
        std::int64_t Start = 0, Length = 0;  // in the lock file
    };

private:
    void WriteRecord();
    [[noreturn]] void Refuse(const Range& range);

    std::filesystem::path folder_;
    std::string task_;
    std::vector<Range> ranges_;
    int lockFd_ = -1;
    int recordFd_ = -1;
    std::string recordPath_;
};

}  // namespace vellamy

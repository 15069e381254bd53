#pragma once
// The "Prepare LogReg files" task, as the window and `vellamy logreg` start it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "parallel/UnitRunner.h"
#include "tasks/TaskResult.h"

namespace vellamy {

class Progress;

// The LogReg group's count of networks in the window.
inline constexpr std::int32_t kWindowNetworkCount = 200;

struct LogRegInputs {
    std::filesystem::path Folder;  // every file name is resolved against it
    // Network files "SNet" + k + ".txt", k = 1..Count; none: those present from k = 1 on.
    std::optional<std::int32_t> Count = std::nullopt;
    std::string AttFile = "iduy2-attnull.txt";
    std::int32_t StarStop = 0, PathStop = 0, PolyStop = 0, NestedStarStop = 0;
    std::int32_t Jobs = 1;              // workers, each with one network
    std::optional<UnitRange> Units = std::nullopt;     // networks A..B only; all when empty
};

// Writes "SLogReg" + k + ".txt" for "SNet" + k + ".txt", k = 1..Count (or the chosen units).
// Every network and the attribute file are read and checked before the first LogReg file is
// written; then the networks go to the workers, each file written whole as soon as it is
// done. It draws nothing: the seed is not used and the result has none.
void RunTask(const LogRegInputs& inputs, std::uint64_t seed, Progress& progress, TaskResult& result);
// The bytes the batch's files will take (logreg/LogRegSize.h), its networks read to tell;
// empty when an input cannot be read, which the task itself then reports.
std::optional<std::uint64_t> PlannedLogRegBytes(const LogRegInputs& inputs, Progress& progress);

// Above this the window asks before the batch writes; below it only says the size.
inline constexpr std::uint64_t kAskAboveLogRegBytes = 10'000'000'000ull;

// Before the batch writes: the size of its files, and above kAskAboveLogRegBytes whether to go
// on (the command line prints the size and goes on).
std::optional<TaskQuestion> AskBefore(const LogRegInputs& inputs);

// "1.9 GB": a size for reading, in decimal units.
std::string FormatBytes(std::uint64_t bytes);

inline TaskResult RunLogReg(const LogRegInputs& inputs, Progress& progress) {
    TaskResult result;
    RunTask(inputs, 0, progress, result);
    return result;
}

}  // namespace vellamy

#pragma once
// The one way every front end starts a task. A task is its inputs struct (`SimulateInputs`, ...):
// `RunTask(inputs, seed, progress, result)` runs it, `DescribeRun(inputs)` gives its run log
// entry (its name, whether it draws, its options by the command line's names, the outputs it
// may write) and `AskBefore(inputs)` what it asks before it writes, if anything.
//
// Adding a task: its inputs struct and RunTask in a header here, DescribeRun in RunLog (with
// every output the task may write: RunLoggedTask locks them, no task locks its own), then a
// command (cli/commands) that fills the inputs and calls RunCliTask, and a window task
// (app/MainWindow.cpp) that reads them from the window's fields.
#include <cstdint>
#include <filesystem>
#include <optional>

#include "tasks/CNetTask.h"
#include "tasks/CountStatsTask.h"
#include "tasks/ExportTask.h"
#include "tasks/FitTask.h"
#include "tasks/GatherTask.h"
#include "tasks/GofTask.h"
#include "tasks/ImportTask.h"
#include "tasks/InfectTask.h"
#include "tasks/LogRegTask.h"
#include "tasks/MpleTask.h"
#include "tasks/RunLog.h"
#include "tasks/SimulateTask.h"
#include "tasks/TaskResult.h"

namespace vellamy {

class Progress;

// The working folder of a task's inputs: every file name they hold is resolved against it.
template <class Inputs>
auto& WorkingFolderOf(Inputs& inputs) {
    return inputs.Folder;
}
inline std::filesystem::path& WorkingFolderOf(FitTaskInputs& inputs) { return inputs.Fit.Folder; }
inline const std::filesystem::path& WorkingFolderOf(const FitTaskInputs& inputs) { return inputs.Fit.Folder; }

// What a task asks before it writes, from its inputs alone (it may look at the files they
// name): nothing unless the task has an overload of its own.
template <class Inputs>
std::optional<TaskQuestion> AskBefore(const Inputs&) {
    return std::nullopt;
}

// RunTask with its outputs locked and the run's line in the working folder's run log: the result
// is filled in however the run ends (the exception goes on), and a log that cannot be written is
// a warning.
template <class Inputs>
void RunLoggedTask(const Inputs& inputs, std::uint64_t seed, Progress& progress, TaskResult& result) {
    RunLogEntry entry = DescribeRun(inputs);
    if (entry.Draws) entry.Seed = result.Seed = seed;
    RunLogged(
        WorkingFolderOf(inputs), entry, [&](TaskResult& filled) { RunTask(inputs, seed, progress, filled); }, result);
}

}  // namespace vellamy

#pragma once
// `vellamy [-C DIR] [--seed N] TASK ...`: the tasks without a window.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "parallel/UnitRunner.h"
#include "tasks/RunLog.h"
#include "tasks/TaskResult.h"
#include "tasks/Tasks.h"

namespace CLI {
class App;
class Validator;
}  // namespace CLI

namespace vellamy {
class Progress;

// Options every task shares.
struct GlobalOptions {
    std::string folder = ".";           // -C DIR: the working folder
    std::optional<std::uint64_t> seed;  // --seed N; without it the clock gives one
    std::optional<std::int32_t> jobs;   // --jobs N before the task
    std::filesystem::path Folder() const { return folder; }
    // The task's own --jobs, else the global one, else every core.
    std::int32_t Jobs(const std::optional<std::int32_t>& own) const {
        return own ? *own : jobs ? *jobs : DefaultJobs();
    }
};

// --jobs N (1..kMaxJobs), on the program or on a task.
void AddJobsOption(CLI::App& command, std::optional<std::int32_t>& jobs);

// --units A-B (1 <= A <= B): only networks A..B of the batch.
void AddUnitsOption(CLI::App& command, std::optional<UnitRange>& units);

// An integer option, converted as the window converts its fields and refused with the window's
// message ("'%s' is not a valid integer value"): a usage error naming the option.
CLI::Validator IntegerField();
// An integer option within least..most, else "'0' is not a number of <what> in 1..1024".
CLI::Validator CountField(std::int32_t least, std::int32_t most, const std::string& what);

// A stop size option: a whole number, 0 or more ("'-1' is no stop size: ...").
CLI::Validator StopSizeField();

// --star-stop, --path-stop and --poly-stop into a task's inputs, each "Largest star size " + `use`.
// One of them: an integer option shown with its default.
void AddStopSizeOption(CLI::App& command, const std::string& name, std::int32_t& size, const std::string& help,
                       const CLI::Validator& field);
template <class Inputs>
void AddStopSizeOptions(CLI::App& command, Inputs& inputs, const std::string& use, const CLI::Validator& field);

// The exit status of a task stopped by Ctrl-C: 128 + SIGINT, as the shell gives.
inline constexpr int kExitInterrupted = 130;

// The task's run from a seed into its result; a task that draws nothing ignores the seed.
using CliTask = std::function<void(std::uint64_t seed, Progress& progress, TaskResult& result)>;
using CliShow = std::function<void(const TaskResult&)>;

// Runs one task from --seed, or from a clock seed: prints the facts of its question (it goes on
// without an answer), then, for a task that `draws`, "seed: N" on standard error before it
// starts (a run stopped or killed can then be repeated), shows progress on standard error when
// it is a terminal, turns Ctrl-C, SIGTERM and SIGHUP into a stop, prints errors. When the task
// is done, `show` prints its result on standard output. However it ends, each of the result's
// warnings goes to standard error as "vellamy: warning: ...". Returns the exit status (0 done,
// 1 error, 128 + the signal when stopped by one: 130 Ctrl-C, 143 SIGTERM, 129 SIGHUP).
int RunCliTask(const GlobalOptions& options, const std::optional<TaskQuestion>& question, bool draws,
               const CliTask& task, const CliShow& show = {});

// The task of `inputs`, with its run log line in the working folder.
template <class Inputs>
int RunCliTask(const GlobalOptions& options, const Inputs& inputs, const CliShow& show = {}) {
    return RunCliTask(
        options, AskBefore(inputs), DescribeRun(inputs).Draws,
        [&](std::uint64_t seed, Progress& progress, TaskResult& result) {
            RunLoggedTask(inputs, seed, progress, result);
        },
        show);
}

// Prints the line the window's strip gives a finished task: "CNet done in 1.234 seconds: 10
// CNet files".
CliShow DoneLine(const std::string& task);

// A command that is no task of the core: `run` fills the result, logged under `log`.
int RunCliCommand(const GlobalOptions& options, const RunLogEntry& log, const std::function<void(TaskResult&)>& run,
                  const CliShow& show = {});

template <class Inputs>
void AddStopSizeOptions(CLI::App& command, Inputs& inputs, const std::string& use, const CLI::Validator& field) {
    const std::pair<const char*, std::int32_t*> stops[] = {
        {"star", &inputs.StarStop}, {"path", &inputs.PathStop}, {"poly", &inputs.PolyStop}};
    for (const auto& [kind, size] : stops)
        AddStopSizeOption(command, std::string("--") + kind + "-stop", *size,
                          std::string("Largest ") + kind + " size " + use, field);
}

// Adds the subcommand of every task (Commands.cpp); a subcommand's callback sets the exit status.
void AddTaskCommands(CLI::App& app, GlobalOptions& options, int& exitStatus);

// Parses and runs; returns the exit status (2 for a usage error).
int RunCommandLine(int argc, char** argv);

}  // namespace vellamy

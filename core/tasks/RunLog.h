#pragma once
// "vellamy-runs.log" in the working folder: one line per task run, from the window and the
// command line alike, so that every file can be traced to the run and the seed that wrote it.
//
// A line holds seven fields separated by tabs: the date and time (UTC, ISO 8601), "vellamy" and
// the program's version, the task, "seed N" (or "seed -" for a task that draws nothing), the
// inputs and options as name=value, the files written, and "done in S seconds", "stopped" or
// "error: " and the message. A line is appended with one write in append mode, so several
// processes can share the log; a log that cannot be written is a warning, never a failed task.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "io/ProgramVersion.h"
#include "tasks/TaskResult.h"

namespace vellamy {

class OutputLock;
struct SimulateInputs;
struct LogRegInputs;
struct CNetInputs;
struct InfectInputs;
struct GatherInputs;
struct CountStatsInputs;
struct ExportInputs;
struct MpleInputs;
struct FitTaskInputs;
struct FitInputs;
struct GofInputs;
struct ImportInputs;

inline constexpr const char* kRunLogName = "vellamy-runs.log";

// An output a run may write: a file of its own, or the files Stem + k + Suffix of a numbered
// family for k in First..Last (a "*" in Suffix stands for a number, as in io/OutputLock.h).
struct RunOutput {
    std::string Stem;
    std::string Suffix{};
    bool Numbered = false;
    std::int64_t First = 0, Last = 0;
};

// What the log says of a run before it ends.
struct RunLogEntry {
    std::string Task;                   // the command line's name of the task: "simulate", "infect", ...
    bool Draws = false;                 // the task draws from a seed
    std::optional<std::uint64_t> Seed;  // the seed it starts from, once known
    std::string Inputs;                 // name=value pairs, blank-separated
    std::vector<RunOutput> Outputs{};   // every file it may write, locked for it while it runs
};

// The entries of the tasks, described alike from both front ends, each with the outputs its
// task may write: a family's numbers as the inputs give them (its units), else all of them.
RunLogEntry DescribeRun(const SimulateInputs& inputs);
RunLogEntry DescribeRun(const LogRegInputs& inputs);
RunLogEntry DescribeRun(const CNetInputs& inputs);
RunLogEntry DescribeRun(const InfectInputs& inputs);
RunLogEntry DescribeRun(const GatherInputs& inputs);
RunLogEntry DescribeRun(const CountStatsInputs& inputs);
RunLogEntry DescribeRun(const ExportInputs& inputs);
RunLogEntry DescribeRun(const MpleInputs& inputs);
RunLogEntry DescribeRun(const FitTaskInputs& inputs);  // the fit's own entry: the comparison writes nothing
RunLogEntry DescribeRun(const FitInputs& inputs);
RunLogEntry DescribeRun(const GofInputs& inputs);
RunLogEntry DescribeRun(const ImportInputs& inputs);

// " name=value": a value with blanks is quoted; tabs and line ends become blanks.
std::string LogOption(const std::string& name, const std::string& value);

// The files field: names in order, a family of more than ten names that differ only in their
// numbers ("PWDist1.txt", "PWDist2.txt", ...) as "first..last (n files)".
std::string LogFiles(const std::vector<std::string>& files);

// The whole line, without its line end.
std::string RunLogLine(const RunLogEntry& entry, const std::vector<std::string>& files, const std::string& outcome,
                       std::chrono::system_clock::time_point when);

// Appends `line` and CR LF to "vellamy-runs.log" in `folder` with one write; the warning's
// text when it cannot, else nothing.
std::optional<std::string> AppendRunLog(const std::filesystem::path& folder, const std::string& line);

// A single output `name`: a name of a numbered family ("SNet3.txt", "IOut2-5.txt") is that
// number of the family, so that it collides with a task that writes the family.
RunOutput SingleOutput(const std::string& name);

// Locks the entry's outputs in `folder` for its task (io/OutputLock.h): refused, naming the file
// and the task that writes it, while another task writes one of them; nothing for an entry
// without outputs.
std::unique_ptr<OutputLock> LockOutputs(const std::filesystem::path& folder, const RunLogEntry& entry);

// Runs `run` on `result`, the entry's outputs locked, and logs its end, done, stopped or failed,
// with the files `result` names by then (the exception goes on to the caller, `result` keeping
// what the run filled in and its time). A log that cannot be written is one of the result's
// warnings.
void RunLogged(const std::filesystem::path& folder, const RunLogEntry& entry,
               const std::function<void(TaskResult&)>& run, TaskResult& result);

}  // namespace vellamy

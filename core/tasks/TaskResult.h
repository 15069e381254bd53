#pragma once
// What a finished task hands back to its front end, which shows it from here alone.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vellamy {

struct TaskResult {
    std::optional<std::uint64_t> Seed;  // the seed its draws started from; empty for a task that draws nothing
    double Seconds = 0;                 // wall-clock time of the run
    std::vector<std::string> Files;     // names of the files it wrote or appended to, as the user names them
    std::string Line;                   // the task's own line: the statistics line of a count
    std::string LabelledLine;           // the same with its values named, for reading
    // What the user should know of a run that still did its work; each front end shows every one
    // (the command line on standard error, the window in its done line and the results window).
    std::vector<std::string> Warnings;
};

// Seconds from `start` to now.
inline double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace vellamy

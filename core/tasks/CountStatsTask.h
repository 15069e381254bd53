#pragma once
// The "Count stats in" task, as the window and `vellamy count` start it: the statistics of one
// network file, as a line of "SStats.evn".
#include <cstdint>
#include <filesystem>
#include <string>

#include "tasks/TaskResult.h"

namespace vellamy {

class Progress;

struct CountStatsInputs {
    std::filesystem::path Folder;  // the file name is resolved against it
    std::string FileName = "SCountNet.evn";
    std::int32_t StarStop = 0, PathStop = 0, PolyStop = 0;
    // A term list (as `mple --terms`): the terms' values instead of the statistics line; the
    // attribute file gives the rows the attribute terms read (empty: none).
    std::string Terms;
    std::string AttFile;
};

// Reads the network file and counts ties, stars, paths and polys up to the stop sizes; the
// result's Line is the statistics line without its CR LF. With terms, each term's name and value
// instead, a line each ("gwesp:0.25 131.758..."). It draws nothing and writes nothing. A stop
// size above the network's node count, or a fault of the file, is an error naming the file.
void RunTask(const CountStatsInputs& inputs, std::uint64_t seed, Progress& progress, TaskResult& result);
inline TaskResult RunCountStats(const CountStatsInputs& inputs, Progress& progress) {
    TaskResult result;
    RunTask(inputs, 0, progress, result);
    return result;
}

}  // namespace vellamy

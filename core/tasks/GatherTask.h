#pragma once
// `vellamy gather`: joins the partial summaries of an infection batch run in parts
// (`infect --units A-B`) into "pwmeta.txt", byte for byte the summary of a whole run.
#include <filesystem>
#include <string>
#include <vector>

#include "tasks/TaskResult.h"

namespace vellamy {

class Progress;

struct GatherInputs {
    std::filesystem::path Folder;    // every file name is resolved against it
    std::vector<std::string> Files{};  // the partial summaries; empty: every "pwmeta.A-B.txt" of the folder
};

// Refuses, before writing anything, files of different batches, networks held twice and
// networks held by none, naming the files concerned.
void RunTask(const GatherInputs& inputs, std::uint64_t seed, Progress& progress, TaskResult& result);
inline TaskResult RunGather(const GatherInputs& inputs, Progress& progress) {
    TaskResult result;
    RunTask(inputs, 0, progress, result);
    return result;
}

// The partial summaries of a folder, "pwmeta." + A + "-" + B + ".txt", by A and then B.
std::vector<std::string> PartialSummariesIn(const std::filesystem::path& folder);

}  // namespace vellamy

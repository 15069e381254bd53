#pragma once
// What the front ends say when a task ends: its name, its time and the files it wrote.
#include <string>
#include <vector>

#include "tasks/TaskResult.h"

namespace vellamy {

// The files in the order written, those of one kind and batch (stem + k + ".txt") as one count:
// "SStats.evn, 200 SNet files, SDiag.txt"; a batch of one is named. LogReg files are "LogReg
// files", as the window's group calls them.
std::string DescribeFiles(const std::vector<OutputFile>& files);

// task + " done in " + seconds (4 significant digits) + " seconds", then ": " and the files
// when it wrote any.
std::string TaskDoneMessage(const std::string& task, double seconds, const std::vector<OutputFile>& files,
                            char decimalSeparator = '.');

// "1 warning", "3 warnings".
std::string WarningCount(std::size_t warnings);

// The done message of `result`, then "; " and the count of its warnings when it has any.
std::string TaskDoneMessage(const std::string& task, const TaskResult& result, char decimalSeparator = '.');
// task + " stopped", then ": " and the files it did write, and the count of its warnings.
std::string TaskStoppedMessage(const std::string& task, const TaskResult& result);

}  // namespace vellamy

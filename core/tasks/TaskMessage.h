#pragma once
// What the front ends say when a task ends: its name, its time and the files it wrote.
#include <string>
#include <vector>

namespace vellamy {

// The files in the order written, those of one batch (stem + k + ".txt") as one count:
// "SStats.evn, 200 SNet files, SDiag.txt"; a batch of one is named. "SLogReg" files are
// "LogReg files", as the window's group calls them.
std::string DescribeFiles(const std::vector<std::string>& files);

// task + " done in " + seconds (4 significant digits) + " seconds", then ": " and the files
// when it wrote any.
std::string TaskDoneMessage(const std::string& task, double seconds, const std::vector<std::string>& files,
                            char decimalSeparator = '.');

}  // namespace vellamy

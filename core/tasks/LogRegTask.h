#pragma once
// The "Prepare LogReg files" task, as the window and `vellamy logreg` start it.
#include <cstdint>
#include <filesystem>
#include <string>

#include "tasks/TaskResult.h"

namespace vellamy {

class Progress;

struct LogRegInputs {
    std::filesystem::path Folder;  // every file name is resolved against it
    std::int32_t Count = 200;      // network files "SNet" + k + ".txt", k = 1..Count
    std::string AttFile = "iduy2-attnull.txt";
    std::int32_t StarStop = 0, PathStop = 0, PolyStop = 0, NestedStarStop = 0;
};

// Writes "SLogReg" + k + ".txt" for "SNet" + k + ".txt", k = 1..Count; progress per network.
// It draws nothing: the result has no seed.
TaskResult RunLogReg(const LogRegInputs& inputs, Progress& progress);

}  // namespace vellamy

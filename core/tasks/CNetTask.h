#pragma once
// The "Simulate" task of the CNet group, as the window and `vellamy cnet` start it.
#include <cstdint>
#include <filesystem>
#include <string>

#include "tasks/TaskResult.h"

namespace vellamy {

class Progress;

struct CNetInputs {
    std::filesystem::path Folder;  // every file name is resolved against it
    std::string ParamFile = "CParams.evn";
    std::string AttFile;           // read only when the parameter file declares attributes
    bool ConsecutiveNets = true;   // run k starts from Stem + k + ".txt"; else every run from SingleFile
    std::string SingleFile = "SNet.txt";
    std::string Stem = "SNet";
};

// Reads the parameters once, then makes NetCount runs from `seed` on one network object, run k
// writing "CNet" + k + ".txt". Progress runs over the runs and, inside each, over its clock; a
// stop or an error keeps the CNet files of the finished runs.
TaskResult RunCNetTask(const CNetInputs& inputs, std::uint64_t seed, Progress& progress);

}  // namespace vellamy

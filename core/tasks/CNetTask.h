#pragma once
// The "Simulate" task of the CNet group, as the window and `vellamy cnet` start it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "parallel/UnitRunner.h"
#include "sim/SimulationFiles.h"
#include "tasks/TaskResult.h"

namespace vellamy {

class Progress;

struct CNetInputs {
    std::filesystem::path Folder;  // every file name is resolved against it
    std::string ParamFile = "CParams.evn";
    std::string AttFile{};         // read only when the parameter file declares attributes
    bool ConsecutiveNets = true;   // run k starts from Stem + k + ".txt"; else every run from SingleFile
    std::string SingleFile = "SNet.txt";
    std::string Stem = kNetworkFileStem;
    std::int32_t Jobs = 1;           // workers, each with one network
    std::optional<UnitRange> Units = std::nullopt;  // runs A..B only; all when empty
};

// Reads the parameters and checks every start network, then makes the NetCount runs (or the
// chosen units) on the workers, run k drawing from UnitSeed(seed, k) and writing
// "CNet" + k + ".txt" as soon as it ends. Progress runs over the runs and, inside each, over
// its clock; a stop or an error keeps the CNet files of the finished runs. The result carries
// the first network's ties against time.
void RunTask(const CNetInputs& inputs, std::uint64_t seed, Progress& progress, TaskResult& result);
inline TaskResult RunCNetTask(const CNetInputs& inputs, std::uint64_t seed, Progress& progress) {
    TaskResult result;
    RunTask(inputs, seed, progress, result);
    return result;
}

}  // namespace vellamy

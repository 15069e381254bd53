#pragma once
// The "Simulate" task of the simulation group, as the window and `vellamy simulate` start it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "sim/ToggleType.h"
#include "tasks/TaskResult.h"

namespace vellamy {

class Progress;
class TSSimNet;

struct SimulateInputs {
    std::filesystem::path Folder;  // every file name is resolved against it
    std::string ParamFile = "SParams.evn";
    std::string AttFile = "iduy2-attnull.txt";
    ToggleType Toggle = ToggleType::Single;
    bool SaveNets = true;
    std::int32_t StarStop = 0, PathStop = 0, PolyStop = 0;
    std::int32_t Chains = 1;  // independent chains sharing the samples, chain c from UnitSeed(seed, c)
    std::int32_t Jobs = 1;    // workers, each with one chain
    std::string StartNet{};   // the network file every chain starts from; empty: the empty network
    std::string ModelFile{};  // "term coefficient" lines in place of the parameter file's model; empty: none
};

// Runs the simulation's chains from `seed` (TSSimNet::RunSimulation), writing "STerms.txt"
// afresh, then writes the chain diagnostics of the lines it appended to "SStats.evn" and of the
// columns of "STerms.txt" into "SDiag.txt", one block per chain (none without samples), with
// the scale reduction across chains and the degenerate chains flagged.
// The result holds the seed, the elapsed seconds (the caller formats "Done in ... seconds"),
// the files ("SStats.evn", "STerms.txt", the network files when it wrote any, and "SDiag.txt"),
// the appended lines and the terms as series with their diagnostics, and as warnings a start
// network's tie count overriding line 6 and every degenerate chain. A stop size above the node count is refused
// before any file is opened.
// A burn-in shorter than 10 x N(N-1)/2 proposals (single toggle) or 10 x max(start ties, N)
// (a step that moves a tie) gets the warning that the chain may not have settled; the run's
// settings as read from its parameter file.
void RunTask(const SimulateInputs& inputs, std::uint64_t seed, Progress& progress, TaskResult& result);
std::optional<std::string> BurnInWarning(const TSSimNet& run);

// With networks saved: whether to replace network files "SNet" + k + ".txt" of the run's range
// that no simulation of the run log wrote (an observed network copied there), or any, without
// a run log. Nothing to ask when there are none, or the parameter file does not read (the run
// says why).
std::optional<TaskQuestion> AskBefore(const SimulateInputs& inputs);
inline TaskResult RunSimulate(const SimulateInputs& inputs, std::uint64_t seed, Progress& progress) {
    TaskResult result;
    RunTask(inputs, seed, progress, result);
    return result;
}

}  // namespace vellamy

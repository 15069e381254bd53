#pragma once
// The "Infect/Evolve" task, as the window and `vellamy infect` start it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "cnet/CNetFile.h"
#include "infect/SequenceFiles.h"
#include "parallel/UnitRunner.h"
#include "tasks/TaskResult.h"

namespace vellamy {

class Progress;

struct InfectInputs {
    std::filesystem::path Folder;  // every file name is resolved against it
    std::string Stem = kCNetFileStem;  // network files: Stem + k + ".txt"
    std::string ParamFile = "IParams.evn";
    SequenceFormat Format = SequenceFormat::Phylip;   // layout of the "IOut" files
    SequenceOutput Sequences = SequenceOutput::All;  // which runs write sequence files
    std::int32_t Jobs = 1;           // workers; those on one network share it
    std::optional<UnitRange> Units = std::nullopt;  // networks A..B only, with a partial summary; all when empty
};

// The batch from `seed`: NetCount networks, InfReplicates runs each; "PWDist" + k + ".txt" per
// network and "pwmeta.txt". Run m of network k draws from UnitSeed(UnitSeed(seed, k), m), so
// the runs may go to any worker; each network is loaded once for all its runs, and the pairs
// of a run go to the workers that have no run left. The lines
// of a distance file and of the summary are committed in run and network order as soon as
// every earlier run is done.
//
// Run m of network k also writes its sequences, "IOut" + k + "-" + m + ".txt", and the ten
// runs MarkedRuns draws (from the seed, over the whole batch) their chain and genealogy,
// "IOutExt" + k + "-" + m + ".txt": every run with Sequences All, the marked ones with
// Extended, none with None. A run writes these files itself, whole, on its worker.
//
// With Units A..B only those networks run, with the same draws, and instead of "pwmeta.txt"
// the partial summary "pwmeta." + A + "-" + B + ".txt" holds their exact sums (RunGather joins
// them). Every input, "InfNodeConverter.txt" and each CNet file included, is checked before
// the first run. Progress goes from 0 to 1 over the runs; a stop ends it between runs or inside
// a long run, the files keeping their finished lines. The result carries every run's pair
// counts and infected count.
void RunTask(const InfectInputs& inputs, std::uint64_t seed, Progress& progress, TaskResult& result);
inline TaskResult RunInfect(const InfectInputs& inputs, std::uint64_t seed, Progress& progress) {
    TaskResult result;
    RunTask(inputs, seed, progress, result);
    return result;
}

}  // namespace vellamy

#pragma once
// The "Infect/Evolve" task, as the window and `vellamy infect` start it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "parallel/UnitRunner.h"
#include "tasks/TaskResult.h"

namespace vellamy {

class Progress;

struct InfectInputs {
    std::filesystem::path Folder;  // every file name is resolved against it
    std::string Stem = "CNet";     // network files: Stem + k + ".txt"
    std::string ParamFile = "IParams.evn";
    int Format = 0;  // 0 PHYLIP, 1 MEGA: taken, and no output depends on it yet
    std::int32_t Jobs = 1;           // workers, each with one network
    std::optional<UnitRange> Units = std::nullopt;  // networks A..B only, with a partial summary; all when empty
};

// The batch from `seed`: NetCount networks, InfReplicates runs each; "PWDist" + k + ".txt" per
// network and "pwmeta.txt". Run m of network k draws from UnitSeed(UnitSeed(seed, k), m), so
// the runs may go to any worker; each worker loads the network of the run it takes. The lines
// of a distance file and of the summary are committed in run and network order as soon as
// every earlier run is done.
//
// With Units A..B only those networks run, with the same draws, and instead of "pwmeta.txt"
// the partial summary "pwmeta." + A + "-" + B + ".txt" holds their exact sums (RunGather joins
// them). Every input, "InfNodeConverter.txt" and each CNet file included, is checked before
// the first run. Progress goes from 0 to 1 over the runs; a stop ends it between runs or inside
// a long run, the files keeping their finished lines.
TaskResult RunInfect(const InfectInputs& inputs, std::uint64_t seed, Progress& progress);

}  // namespace vellamy

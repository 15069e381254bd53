#pragma once
// The "Infect/Evolve" task, as the window and `vellamy infect` start it.
#include <cstdint>
#include <filesystem>
#include <string>

#include "tasks/TaskResult.h"

namespace vellamy {

class Progress;

struct InfectInputs {
    std::filesystem::path Folder;  // every file name is resolved against it
    std::string Stem = "CNet";     // network files: Stem + k + ".txt"
    std::string ParamFile = "IParams.evn";
    int Format = 0;  // 0 PHYLIP, 1 MEGA: taken, and no output depends on it yet
};

// The batch from `seed`: NetCount networks, InfReplicates runs each; "PWDist" + k + ".txt" per
// network and "pwmeta.txt". Every input, "InfNodeConverter.txt" and each CNet file included, is
// checked before the first run. Progress goes from 0 to 1 over the runs; a stop ends it between runs
// or inside a long run, the files keeping their finished lines.
TaskResult RunInfect(const InfectInputs& inputs, std::uint64_t seed, Progress& progress);

}  // namespace vellamy

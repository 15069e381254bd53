#pragma once
// The maximum-likelihood fit of a batch of networks (or one network file), as `vellamy fit`
// starts it: per network the pseudo-likelihood estimate as the start, then the Monte Carlo
// maximum likelihood of fit/McmleFit.h, into "SFit.txt".
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fit/McmleFit.h"
#include "tasks/RunLog.h"
#include "tasks/TaskResult.h"

namespace vellamy {

class Progress;

struct FitInputs {
    std::filesystem::path Folder;  // every file name is resolved against it
    std::int32_t Count = 200;      // networks "SNet" + k + ".txt", k = 1..Count
    std::string Net;               // one network file instead of the batch, when not empty
    std::string AttFile = "iduy2-attnull.txt";
    std::int32_t StarStop = 0, PathStop = 0, PolyStop = 0;
    std::int32_t Jobs = 1;              // workers, sharing each iteration's chains
    std::int32_t MaxIterations = 60;
    std::int64_t SampleSize = 1024;     // networks per iteration
};

struct FitOutcome {
    TaskResult Result;
    std::vector<std::string> Names;  // the parameters: "edge" and the statistic columns
    std::vector<McmleFit> Fits;      // by network
};

// Network k draws from UnitSeed(seed, k) (a single file is network 1). Every input file is
// checked to exist first; count 0 or less writes nothing.
FitOutcome FitNetworks(const FitInputs& inputs, std::uint64_t seed, Progress& progress);
TaskResult RunFit(const FitInputs& inputs, std::uint64_t seed, Progress& progress);

RunLogEntry DescribeRun(const FitInputs& inputs);

}  // namespace vellamy

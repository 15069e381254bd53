#include "tasks/CNetTask.h"

#include <chrono>
#include <memory>

#include "cnet/TCNetRun.h"
#include "io/WorkingFolder.h"
#include "random/Random.h"
#include "progress/Progress.h"

namespace vellamy {

TaskResult RunCNetTask(const CNetInputs& inputs, std::uint64_t seed, Progress& progress) {
    const auto start = std::chrono::steady_clock::now();
    RandomGenerator rng(seed);
    TaskResult result;
    result.Seed = seed;
    // One network object for the batch: the model and attributes stay, each run starts afresh.
    auto run = std::make_unique<TCNetRun>();
    run->ParamFilePath = ResolveIn(inputs.Folder, inputs.ParamFile);
    run->ParamFileName = inputs.ParamFile;
    run->AttFilePath = ResolveIn(inputs.Folder, inputs.AttFile);
    run->AttFileName = inputs.AttFile;
    progress.Set(0);
    run->ReadCNetParams();

    const std::int32_t netCount = run->NetCount;
    for (std::int32_t k = 1; k <= netCount; ++k) {
        progress.CheckStop();
        run->StartNetName = inputs.ConsecutiveNets ? BatchFileName(inputs.Stem, k) : inputs.SingleFile;
        run->StartNetPath = ResolveIn(inputs.Folder, run->StartNetName);
        run->CNetFileName = BatchFileName("CNet", k);
        run->CNetFilePath = ResolveIn(inputs.Folder, run->CNetFileName);
        run->RunCNet(rng, progress, static_cast<double>(k - 1) / netCount, 1.0 / netCount);
        result.Files.push_back(run->CNetFileName);
    }
    progress.Set(1);
    result.Seconds = SecondsSince(start);
    return result;
}

}  // namespace vellamy

#include "tasks/SimulateTask.h"

#include <chrono>

#include "io/WorkingFolder.h"
#include "sim/TSSimNet.h"
#include "progress/Progress.h"

namespace vellamy {

TaskResult RunSimulate(const SimulateInputs& inputs, std::uint64_t seed, Progress& progress) {
    const auto start = std::chrono::steady_clock::now();
    TaskResult result;
    result.Seed = seed;
    {
        TSSimNet run;
        run.ParamFileName = inputs.ParamFile;
        run.ParamFilePath = ResolveIn(inputs.Folder, inputs.ParamFile);
        run.AttFileName = inputs.AttFile;
        run.AttFilePath = ResolveIn(inputs.Folder, inputs.AttFile);
        run.StatsFilePath = ResolveIn(inputs.Folder, run.StatsFileName);
        run.NetFileFolder = inputs.Folder.string();
        run.DoubleToggle = inputs.DoubleToggle;
        run.SaveNets = inputs.SaveNets;
        run.StarStop = inputs.StarStop;
        run.PathStop = inputs.PathStop;
        run.PolyStop = inputs.PolyStop;
        run.Chains = inputs.Chains;
        run.Jobs = inputs.Jobs;
        run.RunSimulation(seed, progress);
        if (run.SampleCount > 0) result.Files.push_back(run.StatsFileName);
        if (run.SaveNets)
            for (std::int32_t k = 1; k <= run.SampleCount; ++k) result.Files.push_back(BatchFileName("SNet", k));
    }
    result.Seconds = SecondsSince(start);
    return result;
}

}  // namespace vellamy

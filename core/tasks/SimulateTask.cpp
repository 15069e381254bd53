#include "tasks/SimulateTask.h"

#include <chrono>

#include "io/WorkingFolder.h"
#include "io/OutputLock.h"
#include "progress/Progress.h"
#include "results/ChainDiagnostics.h"
#include "results/StatsSeries.h"
#include "sim/TSSimNet.h"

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
        OutputLock lock(inputs.Folder, "simulate");
        lock.File(run.StatsFileName).File(kDiagnosticsFileName);
        if (run.SaveNets) lock.Family("SNet", ".txt", 1, kMaxFamilyNumber);
        lock.Acquire();
        // This run's lines are those after the file's present end.
        const std::uint64_t appendedFrom = AppendOffset(run.StatsFilePath);
        run.RunSimulation(seed, progress);
        if (run.SampleCount > 0) result.Files.push_back(run.StatsFileName);
        if (run.SaveNets)
            for (std::int32_t k = 1; k <= run.SampleCount; ++k) result.Files.push_back(BatchFileName("SNet", k));
        if (run.SampleCount > 0) {
            const StatsSeries series = ReadStatsFromOffset(run.StatsFilePath, run.StatsFileName, appendedFrom);
            std::vector<std::size_t> blocks;
            for (std::int32_t c = 1; c <= run.Chains; ++c)
                blocks.push_back(static_cast<std::size_t>(run.ChainSamples(c).second));
            WriteDiagnosticsFile(ResolveIn(inputs.Folder, kDiagnosticsFileName),
                                 FormatDiagnostics(DiagnoseChains(series, blocks), run.StatsFileName, series.FirstLine,
                                                   series.LastLine));
            result.Files.push_back(kDiagnosticsFileName);
        }
    }
    result.Seconds = SecondsSince(start);
    return result;
}

}  // namespace vellamy

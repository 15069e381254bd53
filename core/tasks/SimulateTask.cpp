#include "tasks/SimulateTask.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <set>

#include "io/WorkingFolder.h"
#include "progress/Progress.h"
#include "results/ChainDiagnostics.h"
#include "results/StatsSeries.h"
#include "sim/TSSimNet.h"

namespace vellamy {

std::optional<std::string> BurnInWarning(const TSSimNet& run) {
    const std::int64_t n = run.NodeCount;
    // Ten sweeps of what a step can change: every dyad for a single toggle, every tie (and at
    // least every node) for a step that moves a tie.
    const std::int64_t sweep = run.DoubleToggle ? std::max<std::int64_t>(run.StartTieCount, n) : n * (n - 1) / 2;
    const std::int64_t least = 10 * sweep;
    if (n < 2 || run.BurnInSteps >= least) return std::nullopt;
    const std::string what = run.DoubleToggle ? "10 x max(start ties, N) = " : "10 x N(N-1)/2 = ";
    return "The burn-in of " + std::to_string(std::max(run.BurnInSteps, 0)) + " steps is shorter than " + what +
           std::to_string(least) + " proposals: the chain may not have settled by its first sample";
}

void RunTask(const SimulateInputs& inputs, std::uint64_t seed, Progress& progress, TaskResult& result) {
    const auto start = std::chrono::steady_clock::now();
    result.Seed = seed;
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
    // The chains save their networks in any order; the result lists them by sample.
    std::mutex savedLock;
    std::set<std::int32_t> saved;
    run.NetworkSaved = [&](std::int32_t k) {
        std::lock_guard lock(savedLock);
        saved.insert(k);
    };
    const std::uint64_t appendedFrom = AppendOffset(run.StatsFilePath);
    auto listWritten = [&](bool appended) {
        result.Warnings.insert(result.Warnings.end(), run.Warnings.begin(), run.Warnings.end());
        if (appended) result.Wrote(FileKind::Statistics, run.StatsFileName);
        std::lock_guard lock(savedLock);
        for (std::int32_t k : saved) result.Wrote(FileKind::Network, NetworkFileName(k));
    };
    auto warnBurnIn = [&] {
        if (auto warning = BurnInWarning(run)) result.Warnings.push_back(std::move(*warning));
    };
    try {
        run.RunSimulation(seed, progress);
    } catch (...) {
        warnBurnIn();
        listWritten(AppendOffset(run.StatsFilePath) > appendedFrom);
        result.Seconds = SecondsSince(start);
        throw;
    }
    warnBurnIn();
    listWritten(run.SampleCount > 0);
    if (run.SampleCount > 0) {
        SimulationFigures figures;
        figures.StatsFile = run.StatsFileName;
        figures.Stats = ReadStatsFromOffset(run.StatsFilePath, run.StatsFileName, appendedFrom);
        std::vector<std::size_t> blocks;
        for (std::int32_t c = 1; c <= run.Chains; ++c)
            blocks.push_back(static_cast<std::size_t>(run.ChainSamples(c).second));
        figures.Diagnostics = DiagnoseChains(figures.Stats, blocks);
        WriteDiagnosticsFile(ResolveIn(inputs.Folder, kDiagnosticsFileName),
                             FormatDiagnostics(figures.Diagnostics, run.StatsFileName, figures.Stats.FirstLine,
                                               figures.Stats.LastLine));
        result.Wrote(FileKind::Diagnostics, kDiagnosticsFileName);
        result.Simulation = std::move(figures);
    }
    result.Seconds = SecondsSince(start);
}

}  // namespace vellamy

/*
 * Runs a batch of CNet simulations. It reads the parameter file once into a template CNetRun and
 * picks the units. It then copies the template once per worker and loads every start network
 * before any run starts; when all units share one file, that file is loaded only once. Each unit
 * then runs with a generator seeded from the task seed and the unit number, and its file is
 * recorded. The first unit's output also supplies the task's tie figures. The check takes 2% of
 * the progress and the runs take the rest.
 */
#include "tasks/CNetTask.h"

#include <chrono>
#include <memory>
#include <vector>

#include "cnet/CNetRun.h"
#include "io/WorkingFolder.h"
#include "progress/Progress.h"
#include "random/Random.h"
#include "results/BatchSeries.h"
#include "tasks/OneRunFiles.h"
#include "tasks/WrittenFiles.h"

namespace vellamy {
namespace {
constexpr double kCheckShare = 0.02;  // of the progress: reading every start network once first
}  // namespace

void RunTask(const CNetInputs& inputs, std::uint64_t seed, Progress& progress, TaskResult& result) {
    const auto start = std::chrono::steady_clock::now();
    CheckJobs(inputs.Jobs, "The number of workers");
    result.Seed = seed;
    CNetRun batch;
    batch.ParamFilePath = ResolveIn(inputs.Folder, inputs.ParamFile);
    batch.ParamFileName = inputs.ParamFile;
    batch.AttFilePath = ResolveIn(inputs.Folder, inputs.AttFile);
    batch.AttFileName = inputs.AttFile;
    progress.Set(0);
    batch.ReadCNetParams();
    result.Warnings.insert(result.Warnings.end(), batch.Warnings.begin(), batch.Warnings.end());
    // With no networks in the parameter file and no units chosen, the task ends here, with
    // progress full and nothing run.
    if (batch.NetCount <= 0 && !inputs.Units) {
        progress.Set(1);
        result.Seconds = SecondsSince(start);
        return;
    }
    const UnitRange units = ChosenUnits(inputs.Units, batch.NetCount, inputs.ParamFile, 2);
    if (inputs.ConsecutiveNets) {
        const auto startName = [&](std::int64_t k) { return BatchFileName(inputs.Stem, k); };
        if (auto mixed = MixedRuns(inputs.Folder, startName, static_cast<std::int32_t>(units.Last)))
            result.Warnings.push_back(std::move(*mixed));
    }

    // Each worker evolves its own copy of the batch's object: the model and attributes stay,
    // each run starts afresh from its start network.
    const std::int32_t workers = WorkerCount(inputs.Jobs, units.Count());
    std::vector<std::unique_ptr<CNetRun>> runs;
    // Copies are made after the parameters are read, so every worker starts with the same model
    // and attributes.
    for (std::int32_t w = 0; w < workers; ++w) runs.push_back(std::make_unique<CNetRun>(batch));
    // Sets the four file names of unit k on a worker's run; it must be called before that run
    // loads or writes anything for k.
    auto name = [&](CNetRun& run, std::int64_t k) {
        run.StartNetName = inputs.ConsecutiveNets ? BatchFileName(inputs.Stem, k) : inputs.SingleFile;
        run.StartNetPath = ResolveIn(inputs.Folder, run.StartNetName);
        run.CNetFileName = CNetFileName(k);
        run.CNetFilePath = ResolveIn(inputs.Folder, run.CNetFileName);
    };
    {
        // A bad start network stops the batch before its first run; one file for every run is read once.
        ProgressShare checking(progress, kCheckShare);
        // A single shared start file is checked only for the range from the first unit to itself.
        const UnitRange checked = inputs.ConsecutiveNets ? units : UnitRange{units.First, units.First};
        RunUnits(checked, inputs.Jobs, checking, [&](std::int64_t k, std::int32_t w, Progress& share) {
            share.CheckStop();
            name(*runs[w], k);
            runs[w]->LoadStartNetwork();
        });
    }
    WrittenFiles written;
    written.Listing(result, [&] {
        ProgressShare running(progress, 1 - kCheckShare);
        RunUnits(units, inputs.Jobs, running, [&](std::int64_t k, std::int32_t w, Progress& share) {
            share.CheckStop();
            CNetRun& run = *runs[w];
            name(run, k);
            // The seed depends only on the task seed and k, so a unit's result does not depend on
            // which worker runs it.
            RandomGenerator rng(UnitSeed(seed, static_cast<std::uint64_t>(k)));
            run.RunCNet(rng, share);
            written.Add(k, FileKind::CNet, run.CNetFileName);
            // Only one worker runs the first network.
            if (k == units.First)
                result.Ties = TieFigures{run.CNetFileName,
                                         TiesOverTime(CNetContents{run.PeriodCount, run.PeriodTimes, run.TieRecords})};
        });
    });
    progress.Set(1);
    result.Seconds = SecondsSince(start);
}

}  // namespace vellamy

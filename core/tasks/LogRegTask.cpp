#include "tasks/LogRegTask.h"

#include <chrono>

#include "io/WorkingFolder.h"
#include "logreg/LogRegFile.h"
#include "net/TStaticSocioNet.h"
#include "progress/Progress.h"
#include "sim/TSSimNet.h"
#include "tasks/WrittenFiles.h"

namespace vellamy {
namespace {
// Of the task's progress: reading every input once before any file is written.
constexpr double kCheckShare = 0.05;
}  // namespace

void RunTask(const LogRegInputs& inputs, std::uint64_t, Progress& progress, TaskResult& result) {
    const auto start = std::chrono::steady_clock::now();
    CheckJobs(inputs.Jobs, "The number of workers");
    if (inputs.Count <= 0 && !inputs.Units) {
        result.Seconds = SecondsSince(start);
        return;
    }
    const UnitRange units = ChosenUnits(inputs.Units, inputs.Count);
    LogRegStops stops;
    stops.Star = inputs.StarStop;
    stops.Path = inputs.PathStop;
    stops.Poly = inputs.PolyStop;
    stops.NestedStar = inputs.NestedStarStop;
    auto filesOf = [&](std::int64_t k) {
        LogRegFiles files;
        files.NetName = NetworkFileName(k);
        files.NetPath = ResolveIn(inputs.Folder, files.NetName);
        files.AttName = inputs.AttFile;
        files.AttPath = ResolveIn(inputs.Folder, inputs.AttFile);
        files.LogRegName = LogRegFileName(k);
        files.LogRegPath = ResolveIn(inputs.Folder, files.LogRegName);
        return files;
    };
    {
        ProgressShare checking(progress, kCheckShare);
        RunUnits(units, inputs.Jobs, checking, [&](std::int64_t k, std::int32_t, Progress& share) {
            share.CheckStop();
            TStaticSocioNet net;
            LoadLogRegInputs(filesOf(k), stops, net);
        });
    }
    WrittenFiles written;
    written.Listing(result, [&] {
        ProgressShare writing(progress, 1 - kCheckShare);
        RunUnits(units, inputs.Jobs, writing, [&](std::int64_t k, std::int32_t, Progress& share) {
            share.CheckStop();
            const LogRegFiles files = filesOf(k);
            WriteLogRegFile(files, stops, share);
            written.Add(k, FileKind::LogReg, files.LogRegName);
        });
    });
    progress.Set(1);
    result.Seconds = SecondsSince(start);
}

}  // namespace vellamy

#include "tasks/LogRegTask.h"

#include <chrono>

#include "io/WorkingFolder.h"
#include "logreg/LogRegFile.h"
#include "progress/Progress.h"

namespace vellamy {

TaskResult RunLogReg(const LogRegInputs& inputs, Progress& progress) {
    const auto start = std::chrono::steady_clock::now();
    TaskResult result;
    LogRegStops stops;
    stops.Star = inputs.StarStop;
    stops.Path = inputs.PathStop;
    stops.Poly = inputs.PolyStop;
    stops.NestedStar = inputs.NestedStarStop;
    for (std::int32_t k = 1; k <= inputs.Count; ++k) {
        progress.CheckStop();
        LogRegFiles files;
        files.NetName = BatchFileName("SNet", k);
        files.NetPath = ResolveIn(inputs.Folder, files.NetName);
        files.AttName = inputs.AttFile;
        files.AttPath = ResolveIn(inputs.Folder, inputs.AttFile);
        files.LogRegName = BatchFileName("SLogReg", k);
        files.LogRegPath = ResolveIn(inputs.Folder, files.LogRegName);
        WriteLogRegFile(files, stops, progress);
        result.Files.push_back(files.LogRegName);
        progress.Set(static_cast<double>(k) / inputs.Count);
    }
    result.Seconds = SecondsSince(start);
    return result;
}

}  // namespace vellamy

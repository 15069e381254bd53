#include "tasks/LogRegTask.h"

#include "io/NumberFormat.h"
#include "io/WorkingFolder.h"
#include "logreg/LogRegFile.h"
#include "progress/Progress.h"

namespace vellamy {

void RunLogReg(const LogRegInputs& inputs, Progress& progress) {
    const std::int32_t count = ConvertIntegerField(inputs.Count);
    LogRegStops stops;
    stops.Star = ConvertIntegerField(inputs.StarStop);
    stops.Path = ConvertIntegerField(inputs.PathStop);
    stops.Poly = ConvertIntegerField(inputs.PolyStop);
    stops.NestedStar = ConvertIntegerField(inputs.NestedStarStop);
    for (std::int32_t k = 1; k <= count; ++k) {
        progress.CheckStop();
        LogRegFiles files;
        files.NetName = BatchFileName("SNet", k);
        files.NetPath = ResolveIn(inputs.Folder, files.NetName);
        files.AttName = inputs.AttFile;
        files.AttPath = ResolveIn(inputs.Folder, inputs.AttFile);
        files.LogRegName = BatchFileName("SLogReg", k);
        files.LogRegPath = ResolveIn(inputs.Folder, files.LogRegName);
        WriteLogRegFile(files, stops, progress);
        progress.Set(static_cast<double>(k) / count);
    }
}

}  // namespace vellamy

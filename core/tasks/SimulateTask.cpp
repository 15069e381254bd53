#include "tasks/SimulateTask.h"

#include <chrono>

#include "io/NumberFormat.h"
#include "io/WorkingFolder.h"
#include "random/Random.h"
#include "sim/TSSimNet.h"
#include "progress/Progress.h"

namespace vellamy {

double RunSimulate(const SimulateInputs& inputs, Progress& progress) {
    const auto start = std::chrono::steady_clock::now();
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
        run.StarStop = ConvertIntegerField(inputs.StarStop);
        run.PathStop = ConvertIntegerField(inputs.PathStop);
        run.PolyStop = ConvertIntegerField(inputs.PolyStop);
        run.RunSimulation(Random(), progress);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace vellamy

#include "tasks/CNetTask.h"

#include <memory>

#include "cnet/TCNetRun.h"
#include "io/WorkingFolder.h"
#include "random/Random.h"
#include "progress/Progress.h"

namespace vellamy {

void RunCNetTask(const CNetInputs& inputs, Progress& progress) {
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
        run->RunCNet(Random(), progress, static_cast<double>(k - 1) / netCount, 1.0 / netCount);
    }
    progress.Set(1);
}

}  // namespace vellamy

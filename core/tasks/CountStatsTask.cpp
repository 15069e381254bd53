#include "tasks/CountStatsTask.h"

#include "io/Errors.h"
#include "io/NumberFormat.h"
#include "io/WorkingFolder.h"
#include "net/NetworkFile.h"
#include "net/TStaticSocioNet.h"
#include "stats/StatisticsLine.h"
#include "progress/Progress.h"

namespace vellamy {

std::string RunCountStats(const CountStatsInputs& inputs, Progress& progress) {
    const std::int32_t starStop = ConvertIntegerField(inputs.StarStopText);
    const std::int32_t pathStop = ConvertIntegerField(inputs.PathStopText);
    const std::int32_t polyStop = ConvertIntegerField(inputs.PolyStopText);
    progress.Set(0);

    TStaticSocioNet net;
    Adjacency ties;
    const NodeId n = ReadNetworkFile(ResolveIn(inputs.Folder, inputs.FileName), inputs.FileName, ties);
    for (auto [name, stop] : {std::pair{"star", starStop}, {"path", pathStop}, {"poly", polyStop}})
        if (stop > n)
            throw InputError("The " + std::string(name) + " stop size " + std::to_string(stop) +
                                 " lies above the node count " + std::to_string(n) + " of the network",
                             inputs.FileName);
    net.SizeFor(n, 0);
    net.Adjacency = std::move(ties);
    progress.CheckStop();
    net.CountStatistics(starStop, pathStop, polyStop, &progress);
    progress.Set(1);
    return FormatStatisticsLine(net, starStop, pathStop, polyStop);
}

}  // namespace vellamy

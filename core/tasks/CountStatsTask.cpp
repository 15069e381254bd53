#include "tasks/CountStatsTask.h"

#include "io/Errors.h"
#include "io/NumberFormat.h"
#include "io/WorkingFolder.h"
#include "net/NetworkFile.h"
#include "net/TStaticSocioNet.h"
#include "stats/FullCount.h"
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
    const StopSizes stops{starStop, pathStop, polyStop};
    CheckStopSizes(stops, n, inputs.FileName);
    net.SizeFor(n, 0);
    net.Adjacency = std::move(ties);
    progress.CheckStop();
    const NetworkCounts counts = CountStatistics(net, stops, &progress);
    progress.Set(1);
    return FormatStatisticsLine(counts, stops);
}

}  // namespace vellamy

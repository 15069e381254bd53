#include "tasks/CountStatsTask.h"

#include <chrono>

#include "io/Errors.h"
#include "io/WorkingFolder.h"
#include "net/NetworkFile.h"
#include "net/TStaticSocioNet.h"
#include "stats/FullCount.h"
#include "stats/StatisticsLine.h"
#include "progress/Progress.h"

namespace vellamy {

void RunTask(const CountStatsInputs& inputs, std::uint64_t, Progress& progress, TaskResult& result) {
    const auto start = std::chrono::steady_clock::now();
    progress.Set(0);
    {
        TStaticSocioNet net;
        Adjacency ties;
        const NodeId n = ReadNetworkFile(ResolveIn(inputs.Folder, inputs.FileName), inputs.FileName, ties);
        const StopSizes stops{inputs.StarStop, inputs.PathStop, inputs.PolyStop};
        CheckStopSizes(stops, n, inputs.FileName);
        net.SizeFor(n, 0);
        net.Adjacency = std::move(ties);
        progress.CheckStop();
        const NetworkCounts counts = CountStatistics(net, stops, &progress);
        result.Line = FormatStatisticsLine(counts, stops);
        result.LabelledLine = LabelledStatistics(counts, stops);
    }
    progress.Set(1);
    result.Seconds = SecondsSince(start);
}

}  // namespace vellamy

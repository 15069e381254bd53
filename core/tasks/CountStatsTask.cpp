#include "tasks/CountStatsTask.h"

#include <chrono>

#include "io/Errors.h"
#include "io/WorkingFolder.h"
#include "net/NetworkFile.h"
#include "net/TStaticSocioNet.h"
#include "stats/StatisticsLine.h"
#include "progress/Progress.h"

namespace vellamy {

TaskResult RunCountStats(const CountStatsInputs& inputs, Progress& progress) {
    const auto start = std::chrono::steady_clock::now();
    progress.Set(0);
    TaskResult result;
    {
        TStaticSocioNet net;
        Adjacency ties;
        const NodeId n = ReadNetworkFile(ResolveIn(inputs.Folder, inputs.FileName), inputs.FileName, ties);
        for (auto [name, stop] :
             {std::pair{"star", inputs.StarStop}, {"path", inputs.PathStop}, {"poly", inputs.PolyStop}})
            if (stop > n)
                throw InputError("The " + std::string(name) + " stop size " + std::to_string(stop) +
                                     " lies above the node count " + std::to_string(n) + " of the network",
                                 inputs.FileName);
        net.SizeFor(n, 0);
        net.Adjacency = std::move(ties);
        progress.CheckStop();
        net.CountStatistics(inputs.StarStop, inputs.PathStop, inputs.PolyStop, &progress);
        result.Line = FormatStatisticsLine(net, inputs.StarStop, inputs.PathStop, inputs.PolyStop);
    }
    progress.Set(1);
    result.Seconds = SecondsSince(start);
    return result;
}

}  // namespace vellamy

#pragma once
// What the results window shows after a task, read back from the task's files on the worker
// thread (a long statistics file never holds up the window).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "results/BatchSeries.h"
#include "results/ChainDiagnostics.h"
#include "results/StatsSeries.h"
#include "tasks/TaskResult.h"

namespace vellamy {

struct ResultsData {
    enum class Kind { None, Simulation, Infection, CNet };
    Kind Shown = Kind::None;  // None: the task wrote nothing to plot
    std::string Error;        // the files could not be read back: said instead of the plots
    StatsSeries Stats;
    std::vector<ChainDiagnostics> Diagnostics;
    DistanceSeries Distances;
    TieCountSeries Ties;
    std::string TiesFile;
};

// The lines the simulation appended to "SStats.evn" from byte `appendedFrom` on, one chain.
ResultsData SimulationResults(const std::filesystem::path& folder, std::uint64_t appendedFrom, const TaskResult& result);
// Every distance file of the batch.
ResultsData InfectionResults(const std::filesystem::path& folder, const TaskResult& result);
// The first network's CNet file.
ResultsData CNetResults(const std::filesystem::path& folder, const TaskResult& result);

}  // namespace vellamy

/*
 * Reads a finished task's output files back into a ResultsData, choosing them by name from the
 * task's list of written files. A task that wrote none of the expected files yields a default
 * ResultsData with Shown None. A read that fails leaves its message in Error.
 */
#include "ResultsData.h"

#include <algorithm>

#include "io/Errors.h"
#include "io/WorkingFolder.h"

namespace vellamy {
namespace {

// rfind starting at position 0 can only match at the very start, so this is true exactly when name
// begins with stem.
bool StartsWith(const std::string& name, const std::string& stem) { return name.rfind(stem, 0) == 0; }

template <class Read>
ResultsData Reading(ResultsData::Kind kind, Read read) {
    ResultsData data;
    data.Shown = kind;
    try {
        read(data);
    } catch (const VellamyError& error) {
        // Shown is set before reading, so a failed read still names its kind. Only VellamyError is
        // caught here; any other exception propagates to the caller.
        data.Error = error.DisplayText();
    }
    return data;
}

}  // namespace

ResultsData SimulationResults(const std::filesystem::path& folder, std::uint64_t appendedFrom, const TaskResult& result) {
    const std::string stats = "SStats.evn";
    if (std::find(result.Files.begin(), result.Files.end(), stats) == result.Files.end()) return {};
    return Reading(ResultsData::Kind::Simulation, [&](ResultsData& data) {
        // Only the bytes appended from appendedFrom on are read, so lines an earlier run left in
        // the same file are not plotted.
        data.Stats = ReadStatsFromOffset(ResolveIn(folder, stats), stats, appendedFrom);
        data.Diagnostics = DiagnoseChains(data.Stats, ChainBlocks(data.Stats.SampleCount(), 1));
    });
}

ResultsData InfectionResults(const std::filesystem::path& folder, const TaskResult& result) {
    std::vector<std::string> names, paths;
    for (const std::string& file : result.Files)
        if (StartsWith(file, "PWDist")) {
            names.push_back(file);
            paths.push_back(ResolveIn(folder, file));
        }
    if (names.empty()) return {};
    return Reading(ResultsData::Kind::Infection,
                   [&](ResultsData& data) { data.Distances = ReadDistanceFiles(paths, names); });
}

ResultsData CNetResults(const std::filesystem::path& folder, const TaskResult& result) {
    // Only the first file starting with CNet, in the order the task listed its files, is read.
    const auto first = std::find_if(result.Files.begin(), result.Files.end(),
                                    [](const std::string& file) { return StartsWith(file, "CNet"); });
    if (first == result.Files.end()) return {};
    return Reading(ResultsData::Kind::CNet, [&](ResultsData& data) {
        data.TiesFile = *first;
        data.Ties = ReadTiesOverTime(ResolveIn(folder, *first), *first);
    });
}

}  // namespace vellamy

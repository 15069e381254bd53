#pragma once
// The core task behind each button of the window. An empty entry means the task does not
// exist yet: its button stays disabled. Tests hand in their own drivers.
//
// A task that draws takes the seed the window gives it; every driver returns the task's result,
// which is all the window shows of a finished run.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "WindowSnapshot.h"
#include "tasks/MpleTask.h"
#include "tasks/TaskResult.h"

namespace vellamy {

class Progress;

// What the fit window shows: the mean estimates, with the parameters when the terms match.
struct FitReport {
    TaskResult Result;
    std::vector<MpleComparisonRow> Rows;
    bool Matched = false;
    std::string Note;           // why no parameters are shown, when they are not
    std::int64_t Networks = 0;  // networks fitted
};

struct TaskDrivers {
    std::function<TaskResult(const SimulateFields&, std::uint64_t seed, Progress&)> Simulate;
    std::function<TaskResult(const LogRegFields&, Progress&)> LogReg;
    std::function<TaskResult(const CNetFields&, std::uint64_t seed, Progress&)> CNet;
    std::function<TaskResult(const InfectFields&, std::uint64_t seed, Progress&)> Infect;
    // Its result's Line is the statistics line the window shows in StatusBox.
    std::function<TaskResult(const CountFields&, Progress&)> Count;
    std::function<FitReport(const FitFields&, Progress&)> Fit;
};

// The drivers the core offers today.
TaskDrivers CoreDrivers();

}  // namespace vellamy

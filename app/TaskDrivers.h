#pragma once
// The core task behind each button of the window. An empty entry means the task does not
// exist yet: its button stays disabled. Tests hand in their own drivers.
//
// A task that draws takes the seed the window gives it; every driver returns the task's result,
// which is all the window shows of a finished run.
#include <cstdint>
#include <functional>

#include "WindowSnapshot.h"
#include "tasks/TaskResult.h"

namespace vellamy {

class Progress;

struct TaskDrivers {
    std::function<TaskResult(const SimulateFields&, std::uint64_t seed, Progress&)> Simulate;
    std::function<TaskResult(const LogRegFields&, Progress&)> LogReg;
    std::function<TaskResult(const CNetFields&, std::uint64_t seed, Progress&)> CNet;
    std::function<TaskResult(const InfectFields&, std::uint64_t seed, Progress&)> Infect;
    // Its result's Line is the statistics line the window shows in StatusBox.
    std::function<TaskResult(const CountFields&, Progress&)> Count;
};

// The drivers the core offers today.
TaskDrivers CoreDrivers();

}  // namespace vellamy

#pragma once
// The core task behind each button of the window, by the core's inputs. An empty driver means
// the task does not exist yet: its button stays disabled. Tests hand in their own drivers.
//
// A driver fills the task's result as it runs: the window shows it, and only it, however the
// run ends.
#include <cstdint>
#include <functional>
#include <optional>

#include "tasks/TaskResult.h"
#include "tasks/Tasks.h"

namespace vellamy {

class Progress;

template <class Inputs>
struct Driver {
    // What the task asks before it starts, on the window's thread; empty: it asks nothing.
    std::function<std::optional<TaskQuestion>(const Inputs&)> Ask;
    // The run on the worker; a task that draws nothing is given a seed it does not use.
    std::function<void(const Inputs&, std::uint64_t seed, Progress&, TaskResult&)> Run;
    explicit operator bool() const { return bool(Run); }
};

// The core's task of `Inputs`, with its run log line in the working folder.
template <class Inputs>
Driver<Inputs> CoreDriver() {
    return {[](const Inputs& inputs) { return AskBefore(inputs); },
            [](const Inputs& inputs, std::uint64_t seed, Progress& progress, TaskResult& result) {
                RunLoggedTask(inputs, seed, progress, result);
            }};
}

struct TaskDrivers {
    Driver<SimulateInputs> Simulate;
    Driver<LogRegInputs> LogReg;
    Driver<CNetInputs> CNet;
    Driver<InfectInputs> Infect;
    Driver<CountStatsInputs> Count;  // its result's Line is the statistics line StatusBox shows
    Driver<FitTaskInputs> Fit;
    Driver<GofInputs> Gof;  // the Fit window's "Goodness of fit" of a maximum-likelihood fit
};

// The drivers the core offers.
inline TaskDrivers CoreDrivers() {
    return {CoreDriver<SimulateInputs>(),   CoreDriver<LogRegInputs>(),     CoreDriver<CNetInputs>(),
            CoreDriver<InfectInputs>(),     CoreDriver<CountStatsInputs>(), CoreDriver<FitTaskInputs>(),
            CoreDriver<GofInputs>()};
}

}  // namespace vellamy

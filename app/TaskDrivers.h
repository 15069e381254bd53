#pragma once
// The core task behind each button of the window. An empty entry means the task does not
// exist yet: its button stays disabled. Tests hand in their own drivers.
#include <functional>
#include <string>

#include "WindowSnapshot.h"

namespace vellamy {

class Progress;

struct TaskDrivers {
    std::function<void(const SimulateFields&, Progress&)> Simulate;
    std::function<void(const LogRegFields&, Progress&)> LogReg;
    std::function<void(const CNetFields&, Progress&)> CNet;
    std::function<void(const InfectFields&, Progress&)> Infect;
    // Returns the statistics line the window shows in StatusBox.
    std::function<std::string(const CountFields&, Progress&)> Count;
};

// The drivers the core offers today.
TaskDrivers CoreDrivers();

}  // namespace vellamy

#include "TaskDrivers.h"

#include "tasks/CNetTask.h"
#include "tasks/CountStatsTask.h"
#include "tasks/InfectTask.h"
#include "tasks/LogRegTask.h"
#include "tasks/SimulateTask.h"

namespace vellamy {

// Each entry maps a window snapshot onto the typed inputs of its core driver; an entry is
// filled in when its driver exists.
TaskDrivers CoreDrivers() {
    TaskDrivers drivers;
    drivers.Simulate = [](const SimulateFields& fields, Progress& progress) {
        SimulateInputs inputs;
        inputs.Folder = fields.Folder;
        inputs.ParamFile = fields.ParamFile;
        inputs.AttFile = fields.AttFile;
        inputs.DoubleToggle = fields.DoubleToggle;
        inputs.SaveNets = fields.SaveNets;
        // Already converted at the click; the driver takes the texts the command line passes.
        inputs.StarStop = std::to_string(fields.StarStop);
        inputs.PathStop = std::to_string(fields.PathStop);
        inputs.PolyStop = std::to_string(fields.PolyStop);
        RunSimulate(inputs, progress);  // the window times the run itself, from the click
    };
    drivers.LogReg = [](const LogRegFields& fields, Progress& progress) {
        LogRegInputs inputs;
        inputs.Folder = fields.Folder;
        inputs.Count = std::to_string(fields.NetCount);
        inputs.AttFile = fields.AttFile;
        inputs.StarStop = std::to_string(fields.StarStop);
        inputs.PathStop = std::to_string(fields.PathStop);
        inputs.PolyStop = std::to_string(fields.PolyStop);
        inputs.NestedStarStop = std::to_string(fields.NestedStarStop);
        RunLogReg(inputs, progress);
    };
    drivers.CNet = [](const CNetFields& fields, Progress& progress) {
        CNetInputs inputs;
        inputs.Folder = fields.Folder;
        inputs.ParamFile = fields.ParamFile;
        inputs.AttFile = fields.AttFile;
        inputs.ConsecutiveNets = fields.ConsecNets;
        inputs.SingleFile = fields.SingleFile;
        inputs.Stem = fields.Stem;
        RunCNetTask(inputs, progress);
    };
    drivers.Infect = [](const InfectFields& fields, Progress& progress) {
        InfectInputs inputs;
        inputs.Folder = fields.Folder;
        inputs.Stem = fields.Stem;
        inputs.ParamFile = fields.ParamFile;
        inputs.Format = fields.Mega ? 1 : 0;
        RunInfect(inputs, progress);
    };
    drivers.Count = [](const CountFields& fields, Progress& progress) {
        CountStatsInputs inputs;
        inputs.Folder = fields.Folder;
        inputs.FileName = fields.File;
        // Already converted at the click; the driver takes the texts the command line passes.
        inputs.StarStopText = std::to_string(fields.StarStop);
        inputs.PathStopText = std::to_string(fields.PathStop);
        inputs.PolyStopText = std::to_string(fields.PolyStop);
        return RunCountStats(inputs, progress);
    };
    return drivers;
}

}  // namespace vellamy

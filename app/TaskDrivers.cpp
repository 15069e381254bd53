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
    drivers.Simulate = [](const SimulateFields& fields, std::uint64_t seed, Progress& progress) {
        SimulateInputs inputs;
        inputs.Folder = fields.Folder;
        inputs.ParamFile = fields.ParamFile;
        inputs.AttFile = fields.AttFile;
        inputs.DoubleToggle = fields.DoubleToggle;
        inputs.SaveNets = fields.SaveNets;
        inputs.StarStop = fields.StarStop;
        inputs.PathStop = fields.PathStop;
        inputs.PolyStop = fields.PolyStop;
        inputs.Jobs = fields.Jobs;
        return RunSimulate(inputs, seed, progress);
    };
    drivers.LogReg = [](const LogRegFields& fields, Progress& progress) {
        LogRegInputs inputs;
        inputs.Folder = fields.Folder;
        inputs.Count = fields.NetCount;
        inputs.AttFile = fields.AttFile;
        inputs.StarStop = fields.StarStop;
        inputs.PathStop = fields.PathStop;
        inputs.PolyStop = fields.PolyStop;
        inputs.NestedStarStop = fields.NestedStarStop;
        inputs.Jobs = fields.Jobs;
        return RunLogReg(inputs, progress);
    };
    drivers.CNet = [](const CNetFields& fields, std::uint64_t seed, Progress& progress) {
        CNetInputs inputs;
        inputs.Folder = fields.Folder;
        inputs.ParamFile = fields.ParamFile;
        inputs.AttFile = fields.AttFile;
        inputs.ConsecutiveNets = fields.ConsecNets;
        inputs.SingleFile = fields.SingleFile;
        inputs.Stem = fields.Stem;
        inputs.Jobs = fields.Jobs;
        return RunCNetTask(inputs, seed, progress);
    };
    drivers.Infect = [](const InfectFields& fields, std::uint64_t seed, Progress& progress) {
        InfectInputs inputs;
        inputs.Folder = fields.Folder;
        inputs.Stem = fields.Stem;
        inputs.ParamFile = fields.ParamFile;
        inputs.Format = fields.Mega ? SequenceFormat::Mega : SequenceFormat::Phylip;
        inputs.Jobs = fields.Jobs;
        return RunInfect(inputs, seed, progress);
    };
    drivers.Count = [](const CountFields& fields, Progress& progress) {
        CountStatsInputs inputs;
        inputs.Folder = fields.Folder;
        inputs.FileName = fields.File;
        inputs.StarStop = fields.StarStop;
        inputs.PathStop = fields.PathStop;
        inputs.PolyStop = fields.PolyStop;
        return RunCountStats(inputs, progress);
    };
    return drivers;
}

}  // namespace vellamy

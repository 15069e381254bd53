/*
 * Builds the table of task drivers that the window's buttons call. Each driver copies one window
 * snapshot into the typed inputs of its core task and runs that task through Logged, which first
 * records the run in the working folder's run log. Simulate, CNet and Infect draw random numbers
 * and log their seed. LogReg and Count log none. Fit runs the maximum-likelihood fit inside the
 * log, then sets its results beside the simulation's parameter file.
 */
#include "TaskDrivers.h"

#include "tasks/CNetTask.h"
#include "tasks/CountStatsTask.h"
#include "io/WorkingFolder.h"
#include "tasks/InfectTask.h"
#include "tasks/LogRegTask.h"
#include "tasks/RunLog.h"
#include "tasks/SimulateTask.h"

namespace vellamy {
namespace {

// Every run of the window goes into the working folder's run log. A log that cannot be written
// never fails the task, and the window has no place for the warning: it is dropped.
template <class Inputs, class Run>
TaskResult Logged(const Inputs& inputs, std::optional<std::uint64_t> seed, Run run) {
    // The entry describes the inputs alone; the seed is set afterwards, and tasks that draw
    // nothing pass nullopt so that their log line carries no seed.
    RunLogEntry entry = DescribeRun(inputs);
    entry.Seed = seed;
    // RunLogged gets the folder to write the entry into and calls `run` for the result that is
    // returned.
    return RunLogged(inputs.Folder, entry, run);
}

}  // namespace

// Each entry maps a window snapshot onto the typed inputs of its core driver; an entry is
// filled in when its driver exists.
TaskDrivers CoreDrivers() {
    TaskDrivers drivers;
    // The run lambdas capture `inputs` and `progress` by reference, which holds only because
    // Logged calls them before the driver returns.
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
        return Logged(inputs, seed, [&] { return RunSimulate(inputs, seed, progress); });
    };
    drivers.LogReg = [](const LogRegFields& fields, Progress& progress) {
        LogRegInputs inputs;
        inputs.Folder = fields.Folder;
        // NetCount N selects the networks "SNet1.txt" to "SNetN.txt" of the folder.
        inputs.Count = fields.NetCount;
        inputs.AttFile = fields.AttFile;
        inputs.StarStop = fields.StarStop;
        inputs.PathStop = fields.PathStop;
        inputs.PolyStop = fields.PolyStop;
        inputs.NestedStarStop = fields.NestedStarStop;
        inputs.Jobs = fields.Jobs;
        return Logged(inputs, std::nullopt, [&] { return RunLogReg(inputs, progress); });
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
        return Logged(inputs, seed, [&] { return RunCNetTask(inputs, seed, progress); });
    };
    drivers.Infect = [](const InfectFields& fields, std::uint64_t seed, Progress& progress) {
        InfectInputs inputs;
        inputs.Folder = fields.Folder;
        inputs.Stem = fields.Stem;
        inputs.ParamFile = fields.ParamFile;
        // A cleared Mega flag selects Phylip, so Phylip is the layout unless the format box's item
        // 1 is chosen.
        inputs.Format = fields.Mega ? SequenceFormat::Mega : SequenceFormat::Phylip;
        inputs.Jobs = fields.Jobs;
        return Logged(inputs, seed, [&] { return RunInfect(inputs, seed, progress); });
    };
    drivers.Count = [](const CountFields& fields, Progress& progress) {
        CountStatsInputs inputs;
        inputs.Folder = fields.Folder;
        inputs.FileName = fields.File;
        inputs.StarStop = fields.StarStop;
        inputs.PathStop = fields.PathStop;
        inputs.PolyStop = fields.PolyStop;
        return Logged(inputs, std::nullopt, [&] { return RunCountStats(inputs, progress); });
    };
    drivers.Fit = [](const FitFields& fields, Progress& progress) {
        MpleInputs inputs;
        inputs.Folder = fields.Folder;
        inputs.Count = fields.NetCount;
        inputs.AttFile = fields.AttFile;
        inputs.StarStop = fields.StarStop;
        inputs.PathStop = fields.PathStop;
        inputs.PolyStop = fields.PolyStop;
        // The fit is always taken from the networks here, never from another source.
        inputs.FromNetworks = true;
        inputs.Jobs = fields.Jobs;
        MpleOutcome outcome;
        // The TaskResult that Logged returns is not kept; the lambda stores the whole outcome, so
        // that its networks stay available for the report below.
        Logged(inputs, std::nullopt, [&] {
            outcome = FitMple(inputs, progress);
            return outcome.Result;
        });
        FitReport report;
        report.Result = outcome.Result;
        report.Networks = outcome.Networks;
        report.Rows = CompareWithParameters(outcome, ResolveIn(fields.Folder, fields.ParamFile), fields.ParamFile,
                                            ResolveIn(fields.Folder, fields.ParamAttFile), fields.ParamAttFile,
                                            fields.DoubleToggle, report.Matched, report.Note);
        return report;
    };
    return drivers;
}

}  // namespace vellamy

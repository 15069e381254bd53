// The subcommands, one per task.
#include <CLI/CLI.hpp>

#include "CommandLine.h"
#include "commands/Commands.h"

namespace vellamy {

void AddTaskCommands(CLI::App& app, GlobalOptions& options, int& exitStatus) {
    // In the order of the pipeline, as the window shows the tasks.
    AddSimulateCommand(app, options, exitStatus);
    AddLogRegCommand(app, options, exitStatus);
    AddCNetCommand(app, options, exitStatus);
    AddInfectCommand(app, options, exitStatus);
    AddGatherCommand(app, options, exitStatus);
    AddCountCommand(app, options, exitStatus);
    AddExportCommand(app, options, exitStatus);
}

}  // namespace vellamy

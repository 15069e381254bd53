// The subcommands, one per task.
#include <CLI/CLI.hpp>

#include "CommandLine.h"
#include "commands/Commands.h"

namespace vellamy {

void AddTaskCommands(CLI::App& app, GlobalOptions& options, int& exitStatus) {
    // In the order of the pipeline, as the window shows the tasks.
    AddSimulateCommand(app, options, exitStatus);
    AddLogRegCommand(app, options, exitStatus);
    AddMpleCommand(app, options, exitStatus);
    AddFitCommand(app, options, exitStatus);
    AddGofCommand(app, options, exitStatus);
    AddCNetCommand(app, options, exitStatus);
    AddInfectCommand(app, options, exitStatus);
    AddGatherCommand(app, options, exitStatus);
    AddCountCommand(app, options, exitStatus);
    AddDiagCommand(app, options, exitStatus);
#ifdef VELLAMY_WITH_WINDOW
    AddPlotCommand(app, options, exitStatus);
#endif
    AddExportCommand(app, options, exitStatus);
    AddImportCommand(app, options, exitStatus);
}

}  // namespace vellamy

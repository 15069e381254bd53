#pragma once
// One subcommand per task; AddTaskCommands (Commands.cpp) adds them all.
namespace CLI {
class App;
}

namespace vellamy {
struct GlobalOptions;

void AddSimulateCommand(CLI::App& app, GlobalOptions& options, int& exitStatus);
void AddLogRegCommand(CLI::App& app, GlobalOptions& options, int& exitStatus);
void AddMpleCommand(CLI::App& app, GlobalOptions& options, int& exitStatus);
void AddFitCommand(CLI::App& app, GlobalOptions& options, int& exitStatus);
void AddGofCommand(CLI::App& app, GlobalOptions& options, int& exitStatus);
void AddInfectCommand(CLI::App& app, GlobalOptions& options, int& exitStatus);
void AddCountCommand(CLI::App& app, GlobalOptions& options, int& exitStatus);
void AddCNetCommand(CLI::App& app, GlobalOptions& options, int& exitStatus);
void AddGatherCommand(CLI::App& app, GlobalOptions& options, int& exitStatus);
void AddDiagCommand(CLI::App& app, GlobalOptions& options, int& exitStatus);
// Only with the window's libraries: the plots are drawn by Qt Charts.
void AddPlotCommand(CLI::App& app, GlobalOptions& options, int& exitStatus);
void AddExportCommand(CLI::App& app, GlobalOptions& options, int& exitStatus);
void AddImportCommand(CLI::App& app, GlobalOptions& options, int& exitStatus);
}  // namespace vellamy

// `vellamy gather`: pwmeta.txt from the partial summaries of `infect --units A-B` runs.
#include <CLI/CLI.hpp>
#include <memory>

#include "CommandLine.h"
#include "commands/Commands.h"
#include "tasks/GatherTask.h"

namespace vellamy {

// Registers gather. FILES fill the shared GatherInputs; the callback adds the working folder and
// runs the task, printing DoneLine("Gather").
void AddGatherCommand(CLI::App& app, GlobalOptions& options, int& exitStatus) {
    auto inputs = std::make_shared<GatherInputs>();
    CLI::App* command = app.add_subcommand(
        "gather", "Join the partial summaries pwmeta.A-B.txt of infect --units runs into pwmeta.txt");
    // With no FILES given, the list stays empty.
    command->add_option("FILES", inputs->Files,
                        "Partial summaries (default: every pwmeta.A-B.txt of the folder, in network order)");
    command->callback([&options, &exitStatus, inputs] {
        inputs->Folder = options.Folder();
        exitStatus = RunCliTask(options, *inputs, DoneLine("Gather"));
    });
}

}  // namespace vellamy

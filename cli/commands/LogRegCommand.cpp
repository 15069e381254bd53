// vellamy logreg: the "Prepare LogReg files" button.
#include <CLI/CLI.hpp>

#include "CommandLine.h"
#include "commands/Commands.h"
#include "tasks/LogRegTask.h"

namespace vellamy {

// Registers `logreg`. Inputs and the --jobs value are shared_ptrs so that the callback, which runs
// after parsing, still reaches them.
void AddLogRegCommand(CLI::App& app, GlobalOptions& options, int& exitStatus) {
    auto inputs = std::make_shared<LogRegInputs>();
    auto jobs = std::make_shared<std::optional<std::int32_t>>();
    CLI::App* command =
        app.add_subcommand("logreg", "Write per-dyad change-statistic files SLogReg<k>.txt for SNet<k>.txt");
    // A function option assigns Count only when --count is given, so otherwise Count keeps
    // LogRegInputs' own default.
    command
        ->add_option_function<std::int32_t>(
            "--count", [inputs](const std::int32_t& value) { inputs->Count = value; },
            "Number of network files SNet1.txt ... (default: those present from SNet1.txt on)")
        ->transform(IntegerField());
    command->add_option("--att", inputs->AttFile, "Attribute file")->capture_default_str();
    AddStopSizeOptions(*command, *inputs, "written", StopSizeField());
    AddStopSizeOption(*command, "--nested-star-stop", inputs->NestedStarStop, "Largest nested-star size written",
                      StopSizeField());
    // --jobs stays apart from the inputs: the callback combines it with the global setting through
    // options.Jobs.
    AddJobsOption(*command, *jobs);
    AddUnitsOption(*command, inputs->Units);
    command->callback([&options, &exitStatus, inputs, jobs] {
        inputs->Folder = options.Folder();
        inputs->Jobs = options.Jobs(*jobs);
        exitStatus = RunCliTask(options, *inputs, DoneLine("LogReg"));
    });
}

}  // namespace vellamy

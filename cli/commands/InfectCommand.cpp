// `vellamy infect`: "Infect/Evolve".
#include <CLI/CLI.hpp>
#include <memory>

#include "CommandLine.h"
#include "commands/Commands.h"
#include "tasks/InfectTask.h"

namespace vellamy {

void AddInfectCommand(CLI::App& app, GlobalOptions& options, int& exitStatus) {
    struct Settings {
        InfectInputs Inputs;
        std::optional<std::int32_t> Jobs;
        std::string Format = "phylip";
    };
    auto settings = std::make_shared<Settings>();
    CLI::App* command = app.add_subcommand(
        "infect", "Spread infections and evolve sequences over CNet files: PWDist1.txt, ... and pwmeta.txt");
    command->add_option("--stem", settings->Inputs.Stem, "Stem of the network files (stem + k + .txt)")
        ->capture_default_str();
    command->add_option("--param", settings->Inputs.ParamFile, "Infection parameter file")->capture_default_str();
    command->add_option("--format", settings->Format, "Sequence format (no output depends on it yet)")
        ->check(CLI::IsMember({"phylip", "mega"}))
        ->capture_default_str();
    AddJobsOption(*command, settings->Jobs);
    AddUnitsOption(*command, settings->Inputs.Units);
    command->callback([&options, &exitStatus, settings] {
        settings->Inputs.Folder = options.Folder();
        settings->Inputs.Jobs = options.Jobs(settings->Jobs);
        settings->Inputs.Format = settings->Format == "mega" ? 1 : 0;
        exitStatus = RunCliTask(options, [&](std::uint64_t seed, Progress& progress) {
            return RunInfect(settings->Inputs, seed, progress);
        });
    });
}

}  // namespace vellamy

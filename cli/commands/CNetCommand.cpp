// `vellamy cnet`: the CNet group's "Simulate".
#include <CLI/CLI.hpp>
#include <memory>

#include "CommandLine.h"
#include "commands/Commands.h"
#include "tasks/CNetTask.h"

namespace vellamy {

// Registers the cnet subcommand. Its options write into fields of one shared Settings, so Settings
// must outlive this function; the callback's copy of the shared_ptr keeps it alive until the
// callback runs after parsing, when the callback turns the parsed values into CNetInputs.
void AddCNetCommand(CLI::App& app, GlobalOptions& options, int& exitStatus) {
    struct Settings {
        CNetInputs Inputs;
        std::optional<std::int32_t> Jobs;
        // With no --start and no --single-file, the runs start from consecutive files (stem + k +
        // .txt); IsMember lets --start be only "single" or "consec".
        std::string Start = "consec";
    };
    auto settings = std::make_shared<Settings>();
    CLI::App* command =
        app.add_subcommand("cnet", "Evolve networks in continuous time: CNet1.txt, CNet2.txt, ... from SNet files");
    command->add_option("--param", settings->Inputs.ParamFile, "CNet parameter file")->capture_default_str();
    command->add_option("--att", settings->Inputs.AttFile,
                        "Attribute file (read only when the parameter file declares attributes)");
    // start and single are kept so the callback can use count() to tell an option typed on the
    // command line from a default value.
    CLI::Option* start = command->add_option("--start", settings->Start, "Start networks: one file for every run, or stem + k + .txt")
        ->check(CLI::IsMember({"single", "consec"}))
        ->capture_default_str();
    CLI::Option* single = command->add_option("--single-file", settings->Inputs.SingleFile,
                                              "Start network file of every run (implies --start single)")
        ->capture_default_str();
    command->add_option("--stem", settings->Inputs.Stem, "Stem of the start network files of --start consec")
        ->capture_default_str();
    AddJobsOption(*command, settings->Jobs);
    AddUnitsOption(*command, settings->Inputs.Units);
    command->callback([&options, &exitStatus, settings, start, single] {
        // A start file given is the start file used, never silently passed over.
        if (single->count() > 0) {
            // Example: `--single-file a.txt` alone turns Start into "single"; adding `--start
            // single` is accepted; adding `--start consec` is a validation error naming
            // --single-file.
            if (start->count() > 0 && settings->Start != "single")
                throw CLI::ValidationError("--single-file", "is the start network of --start single, not of --start " +
                                                                settings->Start);
            settings->Start = "single";
        }
        // Folder and Jobs are filled only in the callback, once the global -C and --jobs are
        // parsed. For Jobs, the task's own --jobs 4 wins over a global --jobs 2, and with neither,
        // DefaultJobs() is used.
        settings->Inputs.Folder = options.Folder();
        settings->Inputs.Jobs = options.Jobs(settings->Jobs);
        // ConsecutiveNets is true only for "consec"; the only other value Start can hold here is
        // "single".
        settings->Inputs.ConsecutiveNets = settings->Start == "consec";
        exitStatus = RunCliTask(options, settings->Inputs, DoneLine("CNet"));
    });
}

}  // namespace vellamy

// vellamy simulate: the simulation group's "Simulate" button.
#include <CLI/CLI.hpp>
#include <iostream>
#include <limits>

#include "CommandLine.h"
#include "commands/Commands.h"
#include "io/NumberFormat.h"
#include "tasks/SimulateTask.h"

namespace vellamy {

// Registers `simulate`. The --toggle, --save and --jobs strings are shared_ptrs that the callback
// turns into SimulateInputs fields after parsing.
void AddSimulateCommand(CLI::App& app, GlobalOptions& options, int& exitStatus) {
    auto inputs = std::make_shared<SimulateInputs>();
    // Defaults to "single". The callback maps "double" to Double, "tnt" to TieNoTie and anything
    // else to Single, and the check lets only "single" through as anything else.
    auto toggle = std::make_shared<std::string>("single");
    // Defaults to "nets", so unless --save stats is given both networks and statistics are kept.
    auto save = std::make_shared<std::string>("nets");
    auto jobs = std::make_shared<std::optional<std::int32_t>>();
    CLI::App* command = app.add_subcommand("simulate", "Sample networks from the model by a Metropolis chain");
    command->add_option("--param", inputs->ParamFile, "Simulation parameter file")->capture_default_str();
    command->add_option("--att", inputs->AttFile, "Attribute file")->capture_default_str();
    command->add_option("--toggle", *toggle,
                        "Step kind: single (a uniform dyad), double (a tie moved: the tie count kept), tnt "
                        "(tie/no-tie: half the steps propose removing a tie; for sparse networks)")
        ->check(CLI::IsMember({"single", "double", "tnt"}))
        ->capture_default_str();
    command->add_option("--save", *save, "stats: statistics only; nets: networks and statistics")
        ->check(CLI::IsMember({"stats", "nets"}))->capture_default_str();
    AddStopSizeOptions(*command, *inputs, "counted per sample", StopSizeField());
    // CountField keeps the chain count from 1 up to the largest int32, so a zero or negative count
    // is refused while parsing.
    command->add_option("--chains", inputs->Chains,
                        "Independent chains sharing the samples, each with its own burn-in; chain 1 takes the "
                        "first samples")
        ->transform(CountField(1, std::numeric_limits<std::int32_t>::max(), "chains"))
        ->capture_default_str();
    // StartNet stays as given; the help says each chain starts from it, or from the empty network
    // when it is absent.
    command->add_option("--start-net", inputs->StartNet,
                        "Network file every chain starts from (the parameter file's node count); default: the "
                        "empty network");
    command->add_option("--model", inputs->ModelFile,
                        "File of \"term coefficient\" lines (edge -4.2, gwesp:0.25 0.8, nodematch:att1 0.5; # "
                        "comments) in place of the parameter file's model; nodes, burn-in, spacing and samples stay "
                        "the parameter file's");
    AddJobsOption(*command, *jobs);
    command->callback([&options, &exitStatus, inputs, toggle, save, jobs] {
        inputs->Folder = options.Folder();
        inputs->Jobs = options.Jobs(*jobs);
        // For example, --toggle tnt gives ToggleType::TieNoTie, and --toggle single gives
        // ToggleType::Single.
        inputs->Toggle = *toggle == "double" ? ToggleType::Double
                         : *toggle == "tnt"  ? ToggleType::TieNoTie
                                             : ToggleType::Single;
        // SaveNets is true only for "nets"; "stats" clears it.
        inputs->SaveNets = *save == "nets";
        // Unlike the fitting commands, the done line prints only the elapsed time: no fit summary
        // and no task label.
        exitStatus = RunCliTask(options, *inputs,
                                [](const TaskResult& result) { std::cout << DoneMessage(result.Seconds) << "\n"; });
    });
}

}  // namespace vellamy

// `vellamy infect`: "Infect/Evolve".
#include <CLI/CLI.hpp>
#include <memory>

#include "CommandLine.h"
#include "commands/Commands.h"
#include "tasks/InfectTask.h"

namespace vellamy {

// Registers the `infect` subcommand. Option values land in a Settings object held by shared_ptr
// because the callback runs after parsing, once this function has returned. `options` and
// `exitStatus` are captured by reference, so the caller must keep both alive until the command
// line is parsed and run.
void AddInfectCommand(CLI::App& app, GlobalOptions& options, int& exitStatus) {
    // Keeps --format and --sequences as the strings typed; the callback turns them into the enums
    // of InfectInputs.
    struct Settings {
        InfectInputs Inputs;
        std::optional<std::int32_t> Jobs;
        std::string Format = "phylip";
        std::string Sequences = "all";
    };
    auto settings = std::make_shared<Settings>();
    CLI::App* command = app.add_subcommand(
        "infect", "Spread infections and evolve sequences over CNet files: PWDist1.txt, ... and pwmeta.txt");
    command->add_option("--stem", settings->Inputs.Stem, "Stem of the network files (stem + k + .txt)")
        ->capture_default_str();
    command->add_option("--param", settings->Inputs.ParamFile, "Infection parameter file")->capture_default_str();
    command->add_option("--format", settings->Format, "Layout of the sequence files IOut<k>-<m>.txt")
        ->check(CLI::IsMember({"phylip", "mega", "fasta"}))
        ->capture_default_str();
    command
        ->add_option("--sequences", settings->Sequences,
                     "Sequence files: all (every run's IOut<k>-<m>.txt, and IOutExt<k>-<m>.txt for the ten marked "
                     "runs), extended (the marked runs' two files only) or none")
        ->check(CLI::IsMember({"all", "extended", "none"}))
        ->capture_default_str();
    AddJobsOption(*command, settings->Jobs);
    AddUnitsOption(*command, settings->Inputs.Units);
    command->callback([&options, &exitStatus, settings] {
        // Folder and Jobs are filled only in the callback, once the global options are parsed as
        // well; the command's own --jobs, empty when not given, goes to options.Jobs to settle the
        // worker count.
        settings->Inputs.Folder = options.Folder();
        settings->Inputs.Jobs = options.Jobs(settings->Jobs);
        // IsMember admits only three names, so the last branch is Phylip: "mega" gives Mega,
        // "fasta" gives Fasta, "phylip" gives Phylip.
        settings->Inputs.Format = settings->Format == "mega"    ? SequenceFormat::Mega
                                   : settings->Format == "fasta" ? SequenceFormat::Fasta
                                                                 : SequenceFormat::Phylip;
        // "none" gives None, "extended" gives Extended, and "all", the default and the only other
        // admitted name, gives All.
        settings->Inputs.Sequences = settings->Sequences == "none"       ? SequenceOutput::None
                                     : settings->Sequences == "extended" ? SequenceOutput::Extended
                                                                         : SequenceOutput::All;
        exitStatus = RunCliTask(options, settings->Inputs, DoneLine("Infect/Evolve"));
    });
}

}  // namespace vellamy

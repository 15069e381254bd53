// `vellamy export`: a network file, or a CNet file's network at a time, for other network tools.
#include <CLI/CLI.hpp>
#include <memory>

#include "CommandLine.h"
#include "commands/Commands.h"
#include "io/NumberFormat.h"
#include "tasks/ExportTask.h"

namespace vellamy {

// Registers export. --to, --at and --att are kept as strings in Settings and converted into
// ExportInputs only in the callback.
void AddExportCommand(CLI::App& app, GlobalOptions& options, int& exitStatus) {
    struct Settings {
        ExportInputs Inputs;
        std::string Format;
        std::string At, AttFile;
    };
    auto settings = std::make_shared<Settings>();
    CLI::App* command = app.add_subcommand(
        "export", "Write a network file, or the network of a CNet file at a time, as GraphML, Pajek or an edge list");
    command->add_option("FILE", settings->Inputs.File, "Network file (with --at: CNet file)")->required();
    command->add_option("--to", settings->Format, "graphml, pajek (.net, attributes as .clu partitions) or edgelist")
        ->required()
        ->check(CLI::IsMember({"graphml", "pajek", "edgelist"}));
    command->add_option("-o", settings->Inputs.Out,
                        "Output file (default: FILE's stem, with -at T for a time, and .graphml, .net or .edges)");
    command
        ->add_option("--at", settings->At, "Time T: FILE is a CNet file, and its network in the period holding T is written")
        ->check(CLI::Validator(
            [](std::string& text) {
                // The check only tests that ParseReal accepts the text; an empty string from the
                // validator means accepted. The value is parsed again in the callback.
                return ParseReal(text) ? std::string() : "'" + text + "' is not a number";
            },
            "T"));
    command->add_option("--att", settings->AttFile, "Attribute file: its values become node data");
    command->add_option("--nodes", settings->Inputs.Nodes, "Node count of a CNet file (default: its largest node)")
        ->transform(CountField(1, 1'000'000, "nodes"));
    command->callback([&options, &exitStatus, settings] {
        ExportInputs& inputs = settings->Inputs;
        inputs.Folder = options.Folder();
        // IsMember has already limited Format to three names, so whatever is neither "pajek" nor
        // "edgelist" is "graphml".
        inputs.Format = settings->Format == "pajek"      ? ExportFormat::Pajek
                        : settings->Format == "edgelist" ? ExportFormat::EdgeList
                                                         : ExportFormat::GraphML;
        // inputs.At is set only when --at was given, and its check has already confirmed that
        // ParseReal accepts the text, so the dereference has a value. AttFile likewise stays unset
        // unless given.
        if (!settings->At.empty()) inputs.At = *ParseReal(settings->At);
        if (!settings->AttFile.empty()) inputs.AttFile = settings->AttFile;
        exitStatus = RunCliTask(options, inputs, DoneLine("Export"));
    });
}

}  // namespace vellamy

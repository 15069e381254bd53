// `vellamy import`: a network from another tool as a network file, the mirror of export.
#include <CLI/CLI.hpp>
#include <memory>

#include "CommandLine.h"
#include "commands/Commands.h"
#include "tasks/ImportTask.h"

namespace vellamy {

// Registers import. The --from text is kept in Settings and mapped to an ImportFormat in the
// callback.
void AddImportCommand(CLI::App& app, GlobalOptions& options, int& exitStatus) {
    struct Settings {
        ImportInputs Inputs;
        std::string Format;
    };
    auto settings = std::make_shared<Settings>();
    CLI::App* command = app.add_subcommand(
        "import", "Read a network from an edge list, GraphML or Pajek file into a network file (and its attribute file)");
    command->add_option("FILE", settings->Inputs.File, "Edge list, GraphML or Pajek (.net) file")->required();
    // --from is required, and IsMember refuses any name other than the three listed.
    command->add_option("--from", settings->Format,
                        "edgelist (with FILE's stem-nodes.txt node table if there), graphml or pajek (with FILE's "
                        "stem-NAME.clu partitions)")
        ->required()
        ->check(CLI::IsMember({"edgelist", "graphml", "pajek"}));
    command->add_option("-o", settings->Inputs.Out,
                        "Network file (default: FILE's stem + .txt); beside it stem-att.txt for 0/1 attributes and "
                        "stem-nodes.txt for renumbered nodes");
    command->add_option("--node-table", settings->Inputs.NodeTable, "The edge list's node table (header line, then label and values a line)");
    command->callback([&options, &exitStatus, settings] {
        ImportInputs& inputs = settings->Inputs;
        inputs.Folder = options.Folder();
        // After the tests for "pajek" and "graphml", the only value left is "edgelist".
        inputs.Format = settings->Format == "pajek"     ? ImportFormat::Pajek
                        : settings->Format == "graphml" ? ImportFormat::GraphML
                                                        : ImportFormat::EdgeList;
        // No show function is passed, so a finished import prints nothing on standard output;
        // errors and warnings still go to standard error through RunCliTask.
        exitStatus = RunCliTask(options, inputs);
    });
}

}  // namespace vellamy

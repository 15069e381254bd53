/*
 * Converts a network file, or the network of a CNet file at a given time, into GraphML, Pajek or
 * edge-list files. RunTask reads the network and any attributes, for an edge list picks up a label
 * table written beside the input, works out every output name, refuses any output that is the same
 * file as an input, and only then writes each file through WriteFile, which records it in the
 * result. DefaultExportName gives the main output's name when Out is empty.
 */
#include "tasks/ExportTask.h"

#include <charconv>
#include <chrono>
#include <utility>

#include "formats/NetworkImport.h"
#include "io/Errors.h"
#include "io/TextReader.h"
#include "io/TextWriter.h"
#include "io/WorkingFolder.h"
#include "net/NetworkFile.h"
#include "progress/Progress.h"

namespace vellamy {
namespace {

// Gives "" only for a value outside the three formats.
const char* Extension(ExportFormat format) {
    switch (format) {
        case ExportFormat::GraphML: return ".graphml";
        case ExportFormat::Pajek: return ".net";
        case ExportFormat::EdgeList: return ".edges";
    }
    return "";
}

// A name beside `out`: its folder, its stem and `suffix`.
std::string Beside(const std::string& out, const std::string& suffix) {
    // For example Beside("data/net.txt", "-nodes.txt") gives "data/net-nodes.txt": the folder is
    // kept and the extension dropped.
    const std::filesystem::path path(out);
    return (path.parent_path() / (path.stem().string() + suffix)).string();
}

// The file is recorded in the result only after Close returns, so a failed write or close leaves
// it unlisted.
template <class Write>
void WriteFile(const ExportInputs& inputs, const std::string& name, TaskResult& result, Write write) {
    TextWriter file(ResolveIn(inputs.Folder, name), name);
    write(file);
    file.Close();
    result.Wrote(FileKind::Export, name);
}

}  // namespace

// For example File "CNet3.txt" with At 2.5 and GraphML gives "CNet3-at2.5.graphml"; to_chars
// writes the shortest form of the time.
std::string DefaultExportName(const ExportInputs& inputs) {
    std::string name = std::filesystem::path(inputs.File).stem().string();
    if (inputs.At) {
        char digits[32];
        const auto end = std::to_chars(digits, digits + sizeof digits, *inputs.At).ptr;
        name += "-at" + std::string(digits, end);
    }
    return name + Extension(inputs.Format);
}

void RunTask(const ExportInputs& inputs, std::uint64_t, Progress& progress, TaskResult& result) {
    const auto start = std::chrono::steady_clock::now();
    progress.CheckStop();
    const std::string path = ResolveIn(inputs.Folder, inputs.File);
    ExportNetwork network;
    if (inputs.At) {
        // Nodes 0 lets the CNet file's own largest node decide, bounded by the network-file limit.
        const NodeId bound = inputs.Nodes > 0 ? inputs.Nodes : kMaxNetworkFileNodes;
        network = CNetNetworkAt(ReadCNetFile(path, inputs.File, bound), *inputs.At, inputs.Nodes, inputs.File);
    } else {
        network = ReadExportNetwork(path, inputs.File);
    }
    if (inputs.AttFile) ReadExportAttributes(ResolveIn(inputs.Folder, *inputs.AttFile), *inputs.AttFile, network);
    // The labels an import wrote beside the network go into the edge list, so that it reads back
    // with the names it came with.
    std::optional<std::string> labelTable;
    // Only an edge list loads the label table; the other formats ignore it.
    if (inputs.Format == ExportFormat::EdgeList) {
        const std::string name = Beside(inputs.File, "-nodes.txt");
        const std::string labelPath = ResolveIn(inputs.Folder, name);
        std::error_code ignored;
        // A missing label file, or one that cannot be checked, is passed over without an error.
        if (std::filesystem::is_regular_file(labelPath, ignored)) {
            const std::string text = ReadTextFile(labelPath, name);
            // A file of that name that is not a label table is left alone, and it is then not
            // treated as an input in the overlap check.
            if (IsLabelTable(text)) {
                network.Labels = ReadLabelTableText(text, name, network.NodeCount);
                labelTable = name;
            }
        }
    }

    const std::string out = inputs.Out.empty() ? DefaultExportName(inputs) : inputs.Out;
    std::vector<std::string> names{out};
    // Partition a lands at names[a], the index the writing loop uses.
    if (inputs.Format == ExportFormat::Pajek)
        for (std::int32_t a = 1; a <= network.AttributeCount(); ++a) names.push_back(Beside(out, "-att" + std::to_string(a) + ".clu"));
    // Every node in the table: an edge list alone holds none without ties.
    if (inputs.Format == ExportFormat::EdgeList) names.push_back(Beside(out, "-nodes.txt"));
    // An output over an input would replace what it is made of.
    for (const std::string& name : names) {
        // Outputs that do not exist yet make equivalent fail into the ignored error and count as
        // different files.
        std::error_code ignored;
        for (const std::string* input :
             {&inputs.File, inputs.AttFile ? &*inputs.AttFile : nullptr,
              labelTable ? &std::as_const(*labelTable) : nullptr})
            if (input && std::filesystem::equivalent(ResolveIn(inputs.Folder, name), ResolveIn(inputs.Folder, *input), ignored))
                throw VellamyError("The output " + name + " is the input " + *input + ": choose another with -o", name);
    }
    switch (inputs.Format) {
        case ExportFormat::GraphML:
            WriteFile(inputs, out, result, [&](TextWriter& file) { WriteGraphML(file, network); });
            break;
        case ExportFormat::Pajek:
            WriteFile(inputs, out, result, [&](TextWriter& file) { WritePajekNetwork(file, network); });
            for (std::int32_t a = 1; a <= network.AttributeCount(); ++a)
                WriteFile(inputs, names[static_cast<std::size_t>(a)], result,
                          [&](TextWriter& file) { WritePajekPartition(file, network, a); });
            break;
        case ExportFormat::EdgeList:
            WriteFile(inputs, out, result, [&](TextWriter& file) { WriteEdgeList(file, network); });
            // names[1] is the node table, the only name added after out for an edge list.
            WriteFile(inputs, names[1], result, [&](TextWriter& file) { WriteNodeTable(file, network); });
            break;
    }
    progress.Set(1.0);
    result.Seconds = SecondsSince(start);
}

}  // namespace vellamy

/*
 * Reads a network from another tool's format (an edge list with an optional node table, GraphML,
 * or Pajek with its .clu partitions) and writes it as a network file. It adds an attribute file
 * when the network has attributes and a label table when it has labels. RunTask reads every input
 * whole and passes the text to the format's reader along with a stop check. It then refuses the
 * run if any planned output resolves to the same file as any input, suggesting a free name. Only
 * after that check are the outputs created, the network file first.
 */
#include "tasks/ImportTask.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

#include "io/Errors.h"
#include "io/TextReader.h"
#include "io/TextWriter.h"
#include "io/WorkingFolder.h"
#include "net/NetworkFile.h"
#include "progress/Progress.h"

namespace vellamy {
namespace {

namespace fs = std::filesystem;

// Only a regular file: a pipe would block the open and a device such as /dev/zero never ends.
// A stop is honoured between blocks.
std::string ReadWholeFile(const std::string& path, const std::string& name, const Progress& progress) {
    InputFile file = OpenInputFile(path, name);
    std::string text;
    char buffer[1 << 16];
    std::size_t n;
    // It reads in 64 KiB blocks until fread returns 0, and afterwards ferror tells a read error
    // apart from the end of the file.
    while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        text.append(buffer, n);
        progress.CheckStop();
    }
    // A failed fread may leave errno at 0, in which case EIO is reported.
    if (std::ferror(file.get())) throw FileError(FileErrorCode(errno ? errno : EIO), name);
    return text;
}

// A name beside `name`: its folder, its stem and `suffix`.
std::string Beside(const std::string& name, const std::string& suffix) {
    // For "data/g.net" and "-att.txt" this gives "data/g-att.txt", and an empty suffix gives
    // "data/g", the path without its extension.
    const fs::path path(name);
    return (path.parent_path() / (path.stem().string() + suffix)).string();
}

// "att2" before "att10": digit runs compare as numbers.
bool NaturalLess(const std::string& a, const std::string& b) {
    // It compares character by character until both sides are at a digit, and then compares the
    // whole digit runs as numbers. For "att2" and "att10" the runs are "2" and "10", which are 1
    // and 2 digits long, so the result is true.
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j]))) {
            std::size_t ei = i, ej = j;
            while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei]))) ++ei;
            while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej]))) ++ej;
            const std::string x = a.substr(i, ei - i), y = b.substr(j, ej - j);
            // For an all-zero run, find_first_not_of returns npos, and the min turns that into the
            // run's length, so "000" counts as a number with no digits.
            const std::size_t zx = std::min(x.find_first_not_of('0'), x.size());
            const std::size_t zy = std::min(y.find_first_not_of('0'), y.size());
            if (x.size() - zx != y.size() - zy) return x.size() - zx < y.size() - zy;
            const int order = x.compare(zx, std::string::npos, y, zy, std::string::npos);
            // Runs of equal value such as "007" and "7" do not decide the order, and the scan goes
            // on after them.
            if (order != 0) return order < 0;
            i = ei, j = ej;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i, ++j;
        }
    }
    // When one side runs out, the side with less left is smaller, so a prefix sorts first and two
    // equal remainders give false both ways.
    return a.size() - i < b.size() - j;
}

// The partitions beside a Pajek file: stem + "-" + name + ".clu", in natural order of name.
std::vector<PajekPartition> FindPartitions(const ImportInputs& inputs, const Progress& progress) {
    const fs::path file(ResolveIn(inputs.Folder, inputs.File));
    const std::string prefix = file.stem().string() + "-";
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::vector<PajekPartition> partitions;
    std::error_code error;
    // The error_code overload ends the loop on a listing error instead of throwing, which leaves
    // the list empty.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string leaf = entry.path().filename().string();
        // It keeps ".clu" files that start with stem + "-" and have at least one character before
        // the extension. For "g.net", "g-att1.clu" gives the name "att1".
        if (entry.path().extension() != ".clu" || leaf.size() <= prefix.size() + 4 || leaf.rfind(prefix, 0) != 0)
            continue;
        PajekPartition partition;
        partition.Name = leaf.substr(prefix.size(), leaf.size() - prefix.size() - 4);
        // FileName stays relative like inputs.File, its folder joined with the leaf, and is
        // resolved through ResolveIn only when read.
        partition.FileName = (fs::path(inputs.File).parent_path() / leaf).string();
        partitions.push_back(std::move(partition));
    }
    std::sort(partitions.begin(), partitions.end(),
              [](const PajekPartition& a, const PajekPartition& b) { return NaturalLess(a.Name, b.Name); });
    for (PajekPartition& partition : partitions)
        partition.Text = ReadWholeFile(ResolveIn(inputs.Folder, partition.FileName), partition.FileName, progress);
    return partitions;
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    // weakly_canonical also resolves paths that do not exist yet, so an output that is still to be
    // written can match an input.
    return fs::weakly_canonical(a, error) == fs::weakly_canonical(b, error);
}

}  // namespace

// Only the stem is kept, so "data/g.graphml" gives "g.txt" without its folder.
std::string DefaultImportName(const ImportInputs& inputs) { return fs::path(inputs.File).stem().string() + ".txt"; }

void RunTask(const ImportInputs& inputs, std::uint64_t, Progress& progress, TaskResult& result) {
    const auto start = std::chrono::steady_clock::now();
    progress.CheckStop();
    const std::string path = ResolveIn(inputs.Folder, inputs.File);
    const std::string text = ReadWholeFile(path, inputs.File, progress);
    // inputNames gathers every file read, so that the outputs can be checked against all of them.
    std::vector<std::string> inputNames{inputs.File};
    const StopCheck stop = [&progress] { progress.CheckStop(); };
    ImportedNetwork imported;
    switch (inputs.Format) {
        case ImportFormat::EdgeList: {
            std::string table = inputs.NodeTable;
            // Without a named table, a "-nodes.txt" beside the list is used if it exists.
            if (table.empty() && fs::exists(ResolveIn(inputs.Folder, Beside(inputs.File, "-nodes.txt"))))
                table = Beside(inputs.File, "-nodes.txt");
            const std::string tableText =
                table.empty() ? std::string() : ReadWholeFile(ResolveIn(inputs.Folder, table), table, progress);
            // The labels an earlier import of this list wrote beside it add nothing: rewriting
            // them is no loss.
            if (table.empty() || IsLabelTable(tableText)) {
                imported = ReadEdgeListText(text, inputs.File, stop);
            } else {
                imported = ReadEdgeListText(text, inputs.File, tableText, table, stop);
                // Only a table that is actually used joins the inputs, so a label table from an
                // earlier import is not counted as one.
                inputNames.push_back(table);
            }
            break;
        }
        case ImportFormat::GraphML: imported = ReadGraphMLText(text, inputs.File, stop); break;
        case ImportFormat::Pajek: {
            const auto partitions = FindPartitions(inputs, progress);
            // Every partition file read counts as an input for the overwrite check.
            for (const auto& partition : partitions) inputNames.push_back(partition.FileName);
            imported = ReadPajekText(text, inputs.File, partitions, stop);
            break;
        }
    }
    progress.CheckStop();

    const ExportNetwork& network = imported.Network;
    const std::string out = inputs.Out.empty() ? DefaultImportName(inputs) : inputs.Out;
    // It lists the same names that the writing below produces: the network file, "-att.txt" only
    // when there are attributes, and "-nodes.txt" only when there are labels.
    const auto outputsOf = [&](const std::string& name) {
        std::vector<std::string> names{name};
        if (network.AttributeCount() > 0) names.push_back(Beside(name, "-att.txt"));
        if (!imported.Labels.empty()) names.push_back(Beside(name, "-nodes.txt"));
        return names;
    };
    // It returns the first output that resolves to the same file as an input, paired with that
    // input.
    const auto clash = [&](const std::string& name) -> std::optional<std::pair<std::string, std::string>> {
        for (const auto& written : outputsOf(name))
            for (const auto& read : inputNames)
                if (SameFile(ResolveIn(inputs.Folder, written), ResolveIn(inputs.Folder, read)))
                    return std::pair{written, read};
        return std::nullopt;
    };
    if (const auto overwrite = clash(out)) {
        // The advice names a network whose files are none of the inputs.
        const std::string stem = Beside(out, "");
        std::string other = stem + "-net.txt";
        // It tries stem + "-net.txt", then "-net2.txt", "-net3.txt" and so on, until no output
        // under that name clashes with an input. For out "g.txt" the first try is "g-net.txt".
        for (int k = 2; clash(other); ++k) other = stem + "-net" + std::to_string(k) + ".txt";
        throw InputError("The import would overwrite its input " + overwrite->second +
                             ": name the network another way with -o, such as -o " + other,
                         overwrite->first);
    }
    // Warnings reach the result only after the clash check has passed.
    result.Warnings = imported.Warnings;
    {
        Adjacency ties(network.NodeCount);
        for (const auto& [i, j] : network.Ties) ties.AddTie(i, j);
        TextWriter file(ResolveIn(inputs.Folder, out), out, TextWriter::Mode::Create);
        WriteNetworkFile(file, ties);
        file.Close();
        result.Wrote(FileKind::Network, out);
    }
    if (network.AttributeCount() > 0) {
        const std::string name = Beside(out, "-att.txt");
        TextWriter file(ResolveIn(inputs.Folder, name), name, TextWriter::Mode::Create);
        // The file starts with "Attrs:" and the count, then has one line for each node from 1 to
        // NodeCount, with its values separated by spaces.
        file.Text("Attrs:").Integer(network.AttributeCount()).EndLine();
        for (NodeId v = 1; v <= network.NodeCount; ++v) {
            for (std::int32_t a = 1; a <= network.AttributeCount(); ++a) {
                if (a > 1) file.Text(" ");
                // Attributes are indexed by attribute first and then by node, both from 1.
                file.Integer(network.Attributes[static_cast<std::size_t>(a)][static_cast<std::size_t>(v)]);
            }
            file.EndLine();
        }
        file.Close();
        result.Wrote(FileKind::Attributes, name);
    }
    if (!imported.Labels.empty()) {
        const std::string name = Beside(out, "-nodes.txt");
        TextWriter file(ResolveIn(inputs.Folder, name), name, TextWriter::Mode::Create);
        file.Text("node label").EndLine();
        for (std::size_t v = 0; v < imported.Labels.size(); ++v)
            file.Integer(static_cast<std::int64_t>(v) + 1).Text(" ").Text(imported.Labels[v]).EndLine();
        file.Close();
        result.Wrote(FileKind::NodeLabels, name);
    }
    // Progress is set to 1 only after every output has been closed.
    progress.Set(1.0);
    result.Seconds = SecondsSince(start);
}

}  // namespace vellamy

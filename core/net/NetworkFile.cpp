#include "net/NetworkFile.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "io/Errors.h"
#include "io/TextReader.h"
#include "io/TextWriter.h"
#include "net/TStaticSocioNet.h"

namespace vellamy {

void WriteNetworkFile(TextWriter& writer, const Adjacency& ties) {
    writer.Text("NONODE ").Integer(ties.NodeCount());
    writer.EndLine();
    ties.ForEachTie([&writer](NodeId i, NodeId j) {
        writer.Integer(i).Text(" ").Integer(j);
        writer.EndLine();
    });
    writer.EndLine();
}

void WriteNetworkFile(TextWriter& writer, const TStaticSocioNet& net) { WriteNetworkFile(writer, net.Adjacency); }

namespace {

// A file without its "NONODE" line is no network: an empty file is refused, not read as one
// without ties, and so is a first line that is no label and count (another kind of file, or a
// tie line where the header should be).
std::int32_t ReadNetworkHeader(TextReader& reader) {
    if (reader.OnlyBlanksRemain())
        throw InputError("The network file is empty: it lacks its \"NONODE\" line", reader.DisplayName(), 1);
    const std::string firstLine(reader.Ahead(60));
    const auto notANetwork = [&] {
        return InputError("The file is not a network file (its first line is '" + firstLine +
                              "', not \"NONODE\" and the node count)",
                          reader.DisplayName(), 1);
    };
    if (!reader.SkipLabel(6))
        throw InputError("The first line is shorter than its label \"NONODE\" of 6 characters", reader.DisplayName(), 1);
    if (reader.AtEndOfLine()) throw notANetwork();
    std::int32_t nodeCount = 0;
    try {
        nodeCount = reader.ReadInteger();
    } catch (const FileError&) {
        throw notANetwork();
    }
    reader.SkipLine();
    return nodeCount;
}

}  // namespace

NodeId ReadNetwork(TextReader& reader, Adjacency& ties) {
    const std::int32_t nodeCount = ReadNetworkHeader(reader);
    if (nodeCount < kMinNetworkFileNodes || nodeCount > kMaxNetworkFileNodes)
        throw InputError("The node count " + std::to_string(nodeCount) + " must lie in " +
                             std::to_string(kMinNetworkFileNodes) + ".." + std::to_string(kMaxNetworkFileNodes),
                         reader.DisplayName(), 1);
    ReadNetworkTies(reader, static_cast<NodeId>(nodeCount), ties);
    return static_cast<NodeId>(nodeCount);
}

void ReadNetworkTies(TextReader& reader, NodeId nodeCount, Adjacency& ties) {
    // Collected, sorted and deduplicated first: added in dyad order, every tie lands at the end
    // of both its lists, so even a hub's ties load in linear time.
    std::vector<std::pair<NodeId, NodeId>> pairs;
    while (true) {
        // Lines of blanks (the empty last line) hold no tie.
        while (!reader.AtEnd() && reader.AtEndOfLine()) reader.SkipLine();
        if (reader.AtEnd()) break;
        const int line = reader.Line();
        const NodeId a = reader.ReadInteger();
        // Both nodes on the tie's line: a second taken from the next line would shift every tie after it.
        if (reader.AtEndOfLine())
            throw InputError("The tie line holds the one node " + std::to_string(a) + "; a tie names two on one line",
                             reader.DisplayName(), line);
        const NodeId b = reader.ReadInteger();
        auto check = [&](NodeId v) {
            if (v < 1 || v > nodeCount)
                throw InputError("The node " + std::to_string(v) + " lies outside 1.." + std::to_string(nodeCount),
                                 reader.DisplayName(), line);
        };
        check(a);
        check(b);
        if (a == b)
            throw InputError("The tie " + std::to_string(a) + " " + std::to_string(b) + " joins a node to itself",
                             reader.DisplayName(), line);
        pairs.emplace_back(std::min(a, b), std::max(a, b));
        reader.SkipLine();
    }
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    ties.Reset(nodeCount);
    try {
        for (auto [i, j] : pairs) ties.AddTie(i, j);
    } catch (const VellamyError& error) {
        throw InputError(error.Message(), reader.DisplayName());
    }
}

NodeId ReadNetworkFile(const std::string& path, const std::string& displayName, Adjacency& ties) {
    TextReader reader(path, displayName);
    return ReadNetwork(reader, ties);
}

void ReadNetworkFileTies(const std::string& path, const std::string& displayName, NodeId nodeCount,
                         Adjacency& ties) {
    TextReader reader(path, displayName);
    ReadNetworkFileTies(reader, nodeCount, ties);
}

void ReadNetworkFileTies(TextReader& reader, NodeId nodeCount, Adjacency& ties) {
    ReadNetworkHeader(reader);  // its count is not the network's: the caller's is
    ReadNetworkTies(reader, nodeCount, ties);
}

}  // namespace vellamy

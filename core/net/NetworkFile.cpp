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

NodeId ReadNetwork(TextReader& reader, Adjacency& ties) {
    reader.SkipLabel(6);
    const NodeId nodeCount = reader.ReadInteger();
    const int line = reader.Line();
    if (nodeCount < kMinNetworkFileNodes || nodeCount > kMaxNetworkFileNodes)
        throw InputError("The node count " + std::to_string(nodeCount) + " must lie in " +
                             std::to_string(kMinNetworkFileNodes) + ".." + std::to_string(kMaxNetworkFileNodes),
                         reader.DisplayName(), line);
    reader.SkipLine();
    ReadNetworkTies(reader, nodeCount, ties);
    return nodeCount;
}

void ReadNetworkTies(TextReader& reader, NodeId nodeCount, Adjacency& ties) {
    // Collected, sorted and deduplicated first: added in dyad order, every tie lands at the end
    // of both its lists, so even a hub's ties load in linear time.
    std::vector<std::pair<NodeId, NodeId>> pairs;
    while (!reader.AtEnd()) {
        const NodeId a = reader.ReadInteger();
        const int lineA = reader.Line();
        const NodeId b = reader.ReadInteger();
        const int lineB = reader.AtEnd() ? lineA : reader.Line();  // a missing b belongs to a's line
        // The empty last line (and blanks at the end) read as the pair 0 0: no tie.
        if (a == 0 && b == 0 && reader.AtEnd()) break;
        auto check = [&](NodeId v, int line) {
            if (v < 1 || v > nodeCount)
                throw InputError("The node " + std::to_string(v) + " lies outside 1.." + std::to_string(nodeCount),
                                 reader.DisplayName(), line);
        };
        check(a, lineA);
        check(b, lineB);
        if (a == b)
            throw InputError("The tie " + std::to_string(a) + " " + std::to_string(b) + " joins a node to itself",
                             reader.DisplayName(), lineB);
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
    reader.SkipLine();
    ReadNetworkTies(reader, nodeCount, ties);
}

}  // namespace vellamy

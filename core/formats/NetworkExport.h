#pragma once
// A network, and its node attributes, in the formats of other network tools:
//   GraphML: XML, undirected, node ids "1".."N", one int data key "att" + a per attribute;
//   Pajek: "*Vertices N" with a quoted label per node, then "*Edges" and "i j" per tie; each
//     attribute as a Pajek partition ("*Vertices N", one value a line) in a file of its own;
//   edge list: "i j" per tie (the labels, when the network has them); its node table ("node
//     att1 ..", a line a node: its label or number and values) holds every node, also those
//     without ties.
// Ties are written once, i < j, in dyad order. igraph, networkx and statnet read all three.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "cnet/CNetFile.h"
#include "net/Adjacency.h"

namespace vellamy {

class TextWriter;

enum class ExportFormat { GraphML, Pajek, EdgeList };

struct ExportNetwork {
    NodeId NodeCount = 0;
    std::vector<std::pair<NodeId, NodeId>> Ties;               // i < j, in dyad order
    std::vector<std::vector<std::uint8_t>> Attributes;         // [a][v], a = 1..A, v = 1..N; [0] unused
    std::vector<std::string> Labels;                           // node v's at [v - 1]; empty: the numbers
    std::int32_t AttributeCount() const { return Attributes.empty() ? 0 : static_cast<std::int32_t>(Attributes.size()) - 1; }
};

// The ties of a network file (its own node count).
ExportNetwork ReadExportNetwork(const std::string& path, const std::string& displayName);

// The ties of a CNet file present at time `time`: those present throughout the period that
// holds it (the period from PeriodTimes[p-1] up to, not including, PeriodTimes[p]; the end
// time belongs to the last period), by the rule the infection runs use. `nodeCount` 0 takes
// the largest node of the records. A time outside the file's periods is refused.
ExportNetwork CNetNetworkAt(const CNetContents& contents, double time, NodeId nodeCount, const std::string& displayName);

// Reads the attribute file's header (label and A) and its node lines for `network`'s nodes.
void ReadExportAttributes(const std::string& path, const std::string& displayName, ExportNetwork& network);

void WriteGraphML(TextWriter& file, const ExportNetwork& network);
void WritePajekNetwork(TextWriter& file, const ExportNetwork& network);
void WritePajekPartition(TextWriter& file, const ExportNetwork& network, std::int32_t attribute);
void WriteEdgeList(TextWriter& file, const ExportNetwork& network);
void WriteNodeTable(TextWriter& file, const ExportNetwork& network);

}  // namespace vellamy

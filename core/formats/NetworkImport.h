#pragma once
// Networks from other tools, the mirror of NetworkExport.h:
//   edge list: one tie a line, "a b" (more columns, such as weights, are read past; lines
//     starting with '#' or '%' are comments); the node table beside it, a header line
//     "node name1 .." and a line per node with its label and values, adds isolated nodes and
//     the attributes (every node of the ties needs its line then); a table of labels
//     ("node label") adds nothing;
//   GraphML: the first <graph>, its <node id> and <edge source target>, the node keys' data
//     (and defaults); directed edges are read as ties; hyperedges and nested graphs are refused;
//   Pajek: "*Vertices N", vertex lines, "*Edges"/"*Arcs" ("i j" a line) or "*Edgeslist"/
//     "*Arcslist" ("i j k .." a line) or "*Matrix" (a row of N values a line, nonzero a tie);
//     vertex names are the labels; other sections are left out with a warning; the partitions
//     ("*Vertices N", a value a line) are the attributes.
// Node labels that are exactly 1..N keep their numbers; any others are numbered 1..N in the
// order they first appear, and Labels keeps each node's label. A tie of a node to itself is
// left out (with a warning); a tie given twice is one tie. Only attributes whose values are
// all 0 or 1 are kept: the others are left out with a warning naming them.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "formats/NetworkExport.h"

namespace vellamy {

using StopCheck = std::function<void()>;

enum class ImportFormat { EdgeList, GraphML, Pajek };

// An attribute as read, before the 0/1 check: its name and its value per node.
struct ImportAttribute {
    std::string Name;
    std::vector<std::string> Values;  // by node label index, empty where the file gave none
    std::vector<bool> Given;
};

struct ImportedNetwork {
    ExportNetwork Network;                  // ties i < j in dyad order, the kept attributes
    std::vector<std::string> AttributeNames;  // of the kept attributes, a = 1..A at [a - 1]
    std::vector<std::string> Labels;         // node v's label at [v - 1]; empty when the labels were 1..N
    std::vector<std::string> Warnings;
};

// text: the whole file; name: the name in errors and warnings. Errors name the file and line.
// `stop`, when given, is called now and then as the lines are read (it throws to stop): a file of
// millions of ties takes seconds.
ImportedNetwork ReadEdgeListText(const std::string& text, const std::string& name, const StopCheck& stop = {});
// The node table of an edge list, read into `network` (its labels first, then those of the ties).
ImportedNetwork ReadEdgeListText(const std::string& text, const std::string& name, const std::string& nodeTable,
                                 const std::string& nodeTableName, const StopCheck& stop = {});
// Whether a node table is the table of labels an import writes beside a network (its header
// exactly "node label"): it names the nodes and adds none, so an edge list beside it reads as
// without it.
bool IsLabelTable(const std::string& text);
// The labels of such a table ("node label", then "v label" a line, v in 1..nodeCount), node v's
// at [v - 1]; a node without a line keeps its number. Errors name the file and line.
std::vector<std::string> ReadLabelTableText(const std::string& text, const std::string& name, NodeId nodeCount);
ImportedNetwork ReadGraphMLText(const std::string& text, const std::string& name, const StopCheck& stop = {});
struct PajekPartition {
    std::string Name;  // the attribute's name
    std::string Text;  // the partition file's text
    std::string FileName;
};
ImportedNetwork ReadPajekText(const std::string& text, const std::string& name,
                              const std::vector<PajekPartition>& partitions = {}, const StopCheck& stop = {});

}  // namespace vellamy

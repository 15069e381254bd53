#pragma once
// The network file: the exchange format of a network without time.
//   line 1:   "NONODE " and the node count N (a 6-character label, then N)
//   then:     one tie per line, "i j" with i < j, in dyad order
//   last:     an empty line
// The readers take any order: a tie listed as "j i" or listed twice is the one tie {i, j}.
#include <cstdint>
#include <string>

#include "net/Adjacency.h"

namespace vellamy {

class TextReader;
class TextWriter;
class TStaticSocioNet;

// Node counts a network file may hold.
inline constexpr NodeId kMinNetworkFileNodes = 1;
inline constexpr NodeId kMaxNetworkFileNodes = 1'000'000;

// Writes the whole file: first line, the ties in dyad order, the closing empty line.
void WriteNetworkFile(TextWriter& writer, const Adjacency& ties);
void WriteNetworkFile(TextWriter& writer, const TStaticSocioNet& net);

// Reads line 1 (label and N) and the ties to the end of the file into `ties`, which is reset
// to N nodes; returns N. Refused with file and line: N outside 1..1 000 000, a node outside
// 1..N, a tie of a node to itself, a tie line with one node, a malformed number, an empty file.
NodeId ReadNetworkFile(const std::string& path, const std::string& displayName, Adjacency& ties);
NodeId ReadNetwork(TextReader& reader, Adjacency& ties);

// For a reader that knows N already (the CNet start network): skips line 1 whole and reads
// the ties, checked against nodeCount. An empty file is refused.
void ReadNetworkFileTies(const std::string& path, const std::string& displayName, NodeId nodeCount,
                         Adjacency& ties);
void ReadNetworkFileTies(TextReader& reader, NodeId nodeCount, Adjacency& ties);
void ReadNetworkTies(TextReader& reader, NodeId nodeCount, Adjacency& ties);

}  // namespace vellamy

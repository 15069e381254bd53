#pragma once
// The attribute file: a header line (a 6-character label and the attribute count A), then
// one line per node, node 1 first, with the node's values of attributes 1..A (0 or 1).
#include <cstdint>
#include <string>
#include <vector>

namespace vellamy {

class TextReader;

// Reads the node lines after the header, which the reader must already have passed, into
// attributes[a][v] (a = 1..A, v = 1..n; row 0 and column 0 unused). Node v's A values stand
// on its own line, anything after them is ignored; a value other than 0 or 1, a line with
// fewer values, or fewer node lines than nodes is refused with file and line. The rows are
// sized only once the file has shown it holds every value. Node lines past the network's
// nodes are not read; `warnings`, when given, gets one that says how many (a file for another
// model, most likely).
void ReadAttributeValues(TextReader& reader, std::int32_t attributeCount, std::int32_t nodeCount,
                         std::vector<std::vector<std::uint8_t>>& attributes,
                         std::vector<std::string>* warnings = nullptr);

// The whole file for a model of A attributes: the header must give A.
void ReadAttributeFile(TextReader& reader, std::int32_t attributeCount, std::int32_t nodeCount,
                       std::vector<std::vector<std::uint8_t>>& attributes,
                       std::vector<std::string>* warnings = nullptr);
void ReadAttributeFile(const std::string& path, const std::string& displayName, std::int32_t attributeCount,
                       std::int32_t nodeCount, std::vector<std::vector<std::uint8_t>>& attributes,
                       std::vector<std::string>* warnings = nullptr);

}  // namespace vellamy

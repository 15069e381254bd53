#pragma once
// The attribute file: a header line (a 6-character label and the attribute count A), then
// one line per node, node 1 first, with the node's values of attributes 1..A (0 or 1).
#include <cstdint>
#include <string>
#include <vector>

namespace vellamy {

class TextReader;

// Reads the node lines into attributes[a][v] (a = 1..A, v = 1..n) after the header, which the
// reader must already have passed. Values other than 0 or 1 are refused with file and line.
// As in every reader, a node line with fewer than A values takes the rest from the next line,
// and missing lines read as 0.
void ReadAttributeValues(TextReader& reader, std::int32_t attributeCount, std::int32_t nodeCount,
                         std::vector<std::vector<std::uint8_t>>& attributes);

// Opens the file, skips its header line whole and reads the node lines.
void ReadAttributeFile(const std::string& path, const std::string& displayName, std::int32_t attributeCount,
                       std::int32_t nodeCount, std::vector<std::vector<std::uint8_t>>& attributes);

}  // namespace vellamy

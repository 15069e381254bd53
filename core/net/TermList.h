#pragma once
// A parameter line that lists one term family by size: a label, then the parameters of
// sizes firstSize, firstSize + 1, ... up to the end of the line.
#include <cstdint>
#include <vector>

namespace vellamy {

class TextReader;

// Skips the label, reads the list into params[firstSize..] (params keeps one entry more than the
// largest size) and sets on[k] for every size read; returns the largest size (0 for an empty
// list) and skips the line end. A size beyond on's last index (the node count) is refused with
// the file and line, before it indexes anything.
std::int32_t ReadTermList(TextReader& reader, int labelWidth, std::int32_t firstSize, std::vector<double>& params,
                          std::vector<std::uint8_t>& on);

}  // namespace vellamy

#pragma once
// The model-term lines that the simulation and the CNet parameter files share: after line 6,
// one line per structural family (a label, then the parameters of sizes FirstSize,
// FirstSize + 1, ... up to the end of the line), then per attribute three lines of 2, 5 and 3
// attribute-term parameters.
#include <cstdint>
#include <vector>

#include "stats/ModelTerms.h"

namespace vellamy {

class TextReader;

// Width of the label that the parameter lines begin with.
inline constexpr int kParamLabelWidth = 11;

// Reads the family lines and model.AttributeCount attribute records into a model sized by
// SizeFor. A size beyond the node count is refused with the file and line before it indexes
// anything.
void ReadModelTermLines(TextReader& reader, ModelTerms& model);

// Refuses an attribute count whose three parameter lines each (11-character labels at least)
// cannot fit in what is left of the file, before the count sizes anything.
void CheckAttributeLinesFit(const TextReader& reader, std::int32_t attributeCount, int line);

// One family line: skips the label, reads the list into params[firstSize..] (params keeps one
// entry more than the largest size) and sets on[k] for every size read; returns the largest
// size (0 for an empty list) and skips the line end.
std::int32_t ReadTermList(TextReader& reader, int labelWidth, std::int32_t firstSize, std::vector<double>& params,
                          std::vector<std::uint8_t>& on);

}  // namespace vellamy

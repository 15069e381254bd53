#pragma once
// The labels the shipped parameter files write at the start of each line. The readers skip a
// label unread, so a deleted line would shift every later value onto the line before it
// without a word (the triangle parameter read as the 3-path parameter). A label that is one of
// these, met on a line of another kind, is refused; any other label is skipped as before, and
// the attribute lines' labels, repeated per attribute, are the layout itself.
#include <initializer_list>

namespace vellamy {

class TextReader;

enum class ParamLine {
    NodeCount,
    BurnIn,
    SampleSteps,
    SampleCount,
    AttributeCount,
    NetCount,
    EndTime,
    EventRate,
    Edge,
    StartTies,
    Star,
    Path,
    Poly,
    AttrDyad,
    AttrTwoStar,
    AttrTriangle,
};

// "the poly line", as messages name it.
const char* ParamLineName(ParamLine line);

// Looks at the label (`width` characters) the reader is about to skip: when it is a shipped
// label of a line of a kind other than `expected`, refuses it with the file and line, naming
// both ("The label 'Polys:' is that of the poly line; line 8 is the path line: is a line
// missing?").
void CheckLabel(const TextReader& reader, int width, std::initializer_list<ParamLine> expected);

}  // namespace vellamy

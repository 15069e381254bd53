/*
 * Guards the reading of parameter files by their line labels, using a table that maps each shipped
 * label, colon included, to the kind of line it heads. CheckLabel takes the characters a reader is
 * about to skip as a label and cuts the word up to its colon. It compares that word with the table
 * without regard to case. A shipped label heading another kind of line is refused, naming both
 * kinds through ParamLineName; labels not in the table, or without a colon, pass unchecked.
 */
#include "stats/ParamLabels.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>

#include "io/Errors.h"
#include "io/TextReader.h"

namespace vellamy {
namespace {

struct ShippedLabel {
    std::string_view Word;  // up to and with its colon
    ParamLine Line;
};

// As the example folder's "SParams.evn", "SParamsDouble.evn" and "CParams.evn" write them.
constexpr std::array<ShippedLabel, 16> kShipped = {{
    {"Nodes:", ParamLine::NodeCount},
    {"Burn:", ParamLine::BurnIn},
    {"Steps:", ParamLine::SampleSteps},
    {"Samps:", ParamLine::SampleCount},
    {"Attrs:", ParamLine::AttributeCount},
    {"Nets:", ParamLine::NetCount},
    {"EndT:", ParamLine::EndTime},
    {"Rate:", ParamLine::EventRate},
    {"Edge:", ParamLine::Edge},
    {"Ties:", ParamLine::StartTies},
    {"Stars:", ParamLine::Star},
    {"Paths:", ParamLine::Path},
    {"Polys:", ParamLine::Poly},
    {"AttDyad:", ParamLine::AttrDyad},
    {"AttStar:", ParamLine::AttrTwoStar},
    {"AttTri:", ParamLine::AttrTriangle},
}};

// Equal length and equal characters after std::tolower, so "POLYS:" matches "Polys:"; each
// character goes through unsigned char, as std::tolower requires for bytes above 127.
bool SameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

const char* ParamLineName(ParamLine line) {
    switch (line) {
        case ParamLine::NodeCount: return "node-count";
        case ParamLine::BurnIn: return "burn-in";
        case ParamLine::SampleSteps: return "steps-between-samples";
        case ParamLine::SampleCount: return "sample-count";
        case ParamLine::AttributeCount: return "attribute-count";
        case ParamLine::NetCount: return "network-count";
        case ParamLine::EndTime: return "end-time";
        case ParamLine::EventRate: return "event-rate";
        case ParamLine::Edge: return "edge";
        case ParamLine::StartTies: return "start-ties";
        case ParamLine::Star: return "star";
        case ParamLine::Path: return "path";
        case ParamLine::Poly: return "poly";
        case ParamLine::AttrDyad: return "attribute-dyad";
        case ParamLine::AttrTwoStar: return "attribute-two-star";
        case ParamLine::AttrTriangle: return "attribute-triangle";
    }
    // Reached only for a value outside the enumerators, since every enumerator returns above.
    return "parameter";
}

void CheckLabel(const TextReader& reader, int width, std::initializer_list<ParamLine> expected) {
    const std::string_view label = reader.Ahead(static_cast<std::size_t>(width));
    const std::size_t start = label.find_first_not_of(" \t");
    const std::size_t colon = label.find(':');
    // A blank label, or one with no colon within `width`, is no shipped label, so there is nothing
    // to check.
    if (start == std::string_view::npos || colon == std::string_view::npos || colon < start) return;
    // The word runs from the first non-blank through the colon: "  Polys: 0.5" gives "Polys:".
    const std::string_view word = label.substr(start, colon + 1 - start);
    for (const ShippedLabel& shipped : kShipped) {
        if (!SameWord(word, shipped.Word)) continue;
        // A shipped label of any expected kind passes. One of another kind throws, naming the
        // first expected kind: "Paths:" on a line expected to be the poly line gives "The label
        // 'Paths:' is that of the path line; line N is the poly line: is a line missing?".
        if (std::find(expected.begin(), expected.end(), shipped.Line) != expected.end()) return;
        throw InputError("The label '" + std::string(word) + "' is that of the " + ParamLineName(shipped.Line) +
                             " line; line " + std::to_string(reader.Line()) + " is the " +
                             ParamLineName(*expected.begin()) + " line: is a line missing?",
                         reader.DisplayName(), reader.Line());
    }
}

}  // namespace vellamy

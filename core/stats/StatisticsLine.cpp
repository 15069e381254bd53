/*
 * Builds network statistics as text from the counts and stop sizes: a line for the statistics
 * file, and a labelled version for reading. Both walk kStructuralTerms in order, writing each
 * family's counts from FirstSize up to its stop size, and 0 for any size past the count array.
 */
#include "stats/StatisticsLine.h"

namespace vellamy {

std::string FormatStatisticsLine(const NetworkCounts& counts, const StopSizes& stops) {
    std::string line = std::to_string(counts.EdgeCount) + " /";
    bool first = true;
    for (const StructuralTerm& term : kStructuralTerms) {
        // The "/ " goes in before every family after the first even when it has no sizes, so with
        // every stop 0 the line is "E // / ".
        if (!first) line += "/ ";
        first = false;
        const auto& values = counts.Of(term.Family);
        for (std::int32_t s = term.FirstSize; s <= stops.Of(term.Family); ++s) {
            line += std::to_string(s < static_cast<std::int32_t>(values.size()) ? values[s] : 0);
            line += ' ';
        }
    }
    return line;
}

std::string LabelledStatistics(const NetworkCounts& counts, const StopSizes& stops) {
    std::string text = "ties " + std::to_string(counts.EdgeCount);
    for (const StructuralTerm& term : kStructuralTerms) {
        const auto& values = counts.Of(term.Family);
        // This is reset per family, so " | " comes before each family's first size, and a family
        // without sizes adds nothing.
        const char* separator = " | ";
        for (std::int32_t s = term.FirstSize; s <= stops.Of(term.Family); ++s) {
            text += separator;
            separator = " ";
            text += term.Name + std::to_string(s) + " " +
                    std::to_string(s < static_cast<std::int32_t>(values.size()) ? values[s] : 0);
        }
    }
    return text;
}

}  // namespace vellamy

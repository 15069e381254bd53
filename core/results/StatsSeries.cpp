/*
 * Parses the lines of a statistics file into one column per statistic, where each line is a single
 * tie count followed by one '/'-separated field of counts per structural term family. The public
 * readers only position a LineReader (on text, after a byte offset, or after skipping lines) and
 * hand it to ParseLines. ParseLines splits and checks each line, takes the names and the number of
 * values per field from the first non-blank line, and refuses any later line whose layout differs.
 * SliceSamples cuts a window of samples out of a parsed series.
 */
#include "results/StatsSeries.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <sstream>

#include "io/Errors.h"
#include "io/FileSink.h"
#include "io/LineReader.h"
#include "stats/StructuralTerms.h"

namespace vellamy {
namespace {

bool IsBlank(const std::string& line) {
    for (char c : line)
        if (c != ' ' && c != '\t' && c != '\r') return false;
    return true;
}

// The counts of one '/'-separated field.
std::vector<double> FieldCounts(const std::string& field, const std::string& displayName, std::int64_t line) {
    // Each whitespace-separated word must parse completely as a non-negative integer, or the line
    // is refused. A field with no words yields an empty vector, which is allowed for every field
    // except the tie count.
    std::vector<double> counts;
    std::istringstream words(field);
    std::string word;
    while (words >> word) {
        std::int64_t value = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (error != std::errc() || end != word.data() + word.size() || value < 0)
            throw FileError(106, displayName, static_cast<int>(line));
        counts.push_back(static_cast<double>(value));
    }
    return counts;
}

}  // namespace

std::uint64_t AppendOffset(const std::string& path) { return AppendOffsetOf(path); }

namespace {

// The lines of `reader` from where it stands; `offset` turns its line numbers into the file's.
StatsSeries ParseLines(LineReader& reader, std::int64_t offset) {
    const std::string& displayName = reader.DisplayName();
    StatsSeries series;
    std::vector<std::size_t> layout;  // values per field of the first line
    std::string line;
    while (reader.Next(line)) {
        // The offset maps the reader's line numbers onto the file's own line numbers, so errors
        // and FirstLine/LastLine name the true line.
        const std::int64_t number = reader.Line() + offset;
        if (IsBlank(line)) continue;
        std::vector<std::string> fields(1);
        for (char c : line) {
            if (c == '/')
                fields.emplace_back();
            else
                fields.back() += c;
        }
        // A field is started at each '/', so a line with k slashes has k + 1 fields. That must be
        // one field for the ties plus one per structural family.
        if (fields.size() != 1 + kStructuralTerms.size())
            throw InputError("A statistics line has " + std::to_string(fields.size()) + " fields instead of " +
                                 std::to_string(1 + kStructuralTerms.size()),
                             displayName, static_cast<int>(number));
        std::vector<std::vector<double>> values;
        for (const std::string& field : fields) values.push_back(FieldCounts(field, displayName, number));
        if (values[0].size() != 1)
            throw InputError("A statistics line must begin with one tie count", displayName, static_cast<int>(number));
        // Only the first accepted line fixes the layout and the names. For a family with FirstSize
        // 2 and three values, the names are term.Name + "2", "3" and "4".
        if (layout.empty()) {
            series.FirstLine = number;
            series.Names.push_back("ties");
            for (std::size_t f = 0; f < values.size(); ++f) {
                layout.push_back(values[f].size());
                if (f == 0) continue;
                const StructuralTerm& term = kStructuralTerms[f - 1];
                for (std::size_t s = 0; s < values[f].size(); ++s)
                    series.Names.push_back(term.Name + std::to_string(term.FirstSize + static_cast<std::int32_t>(s)));
            }
            series.Values.resize(series.Names.size());
        }
        // Every field must have the same count as in the first line. A run with other stop sizes
        // therefore stops the parse rather than shifting values into the wrong columns.
        for (std::size_t f = 0; f < values.size(); ++f)
            if (values[f].size() != layout[f])
                throw InputError("A statistics line of another layout (other stop sizes) than line " +
                                     std::to_string(series.FirstLine) + "; choose the first line of one run",
                                 displayName, static_cast<int>(number));
        // Values are appended field by field in the order the names were built, so column k always
        // belongs to Names[k].
        std::size_t column = 0;
        for (const auto& field : values)
            for (double value : field) series.Values[column++].push_back(value);
        series.LastLine = number;
    }
    return series;
}

}  // namespace

StatsSeries ParseStatsLines(const std::string& text, const std::string& displayName, std::int64_t firstLineNumber) {
    LineReader reader = LineReader::FromText(text, displayName);
    return ParseLines(reader, firstLineNumber - 1);
}

StatsSeries ReadStatsFromOffset(const std::string& path, const std::string& displayName, std::uint64_t offset) {
    // The earlier runs' lines are only counted: the file may be long.
    LineReader reader(path, displayName);
    // The offset of 0 passed to ParseLines relies on the reader's own line count after SkipBytes
    // to give the file's line numbers.
    reader.SkipBytes(offset);
    return ParseLines(reader, 0);
}

StatsSeries ReadStatsFromLine(const std::string& path, const std::string& displayName, std::int64_t firstLine) {
    if (firstLine < 1) throw InputError("The first line must be 1 or more; it is " + std::to_string(firstLine));
    LineReader reader(path, displayName);
    std::string skipped;
    // Reads until firstLine - 1 lines are consumed, so firstLine 5 skips 4 lines. A file with
    // fewer lines simply ends here, leaving an empty series with FirstLine 0.
    while (reader.Line() + 1 < firstLine && reader.Next(skipped)) {
    }
    return ParseLines(reader, 0);
}

StatsSeries SliceSamples(const StatsSeries& series, std::size_t first, std::size_t count) {
    StatsSeries slice;
    slice.Names = series.Names;
    for (const auto& values : series.Values) {
        // Both ends are clamped to the column size. With 10 samples, first 8 and count 5, the
        // slice holds samples 8 and 9. A first past the end gives empty columns. FirstLine and
        // LastLine of the slice are left at 0.
        const std::size_t begin = std::min(first, values.size());
        const std::size_t end = std::min(values.size(), begin + count);
        slice.Values.emplace_back(values.begin() + static_cast<std::ptrdiff_t>(begin),
                                  values.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return slice;
}

}  // namespace vellamy

/*
 * Parses a whitespace-separated table whose header begins with "sample" and names the remaining
 * columns. Each following non-blank line must have exactly one word per header word. The sample
 * column is checked but not kept, and every other column becomes one series of values.
 * ReadTermsFile loads the whole file and hands it to ParseTermsText. AppendSeries places a second
 * series' columns after the first's, sample for sample.
 */
#include "results/TermsSeries.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <fstream>
#include <sstream>

#include "io/Errors.h"
#include "io/NumberFormat.h"
#include "io/TextReader.h"

namespace vellamy {
namespace {

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    // Stream extraction treats '\r' as whitespace, so lines ending in CRLF split cleanly.
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

}  // namespace

StatsSeries ParseTermsText(const std::string& text, const std::string& displayName) {
    StatsSeries series;
    // A leading byte order mark is cut off before parsing, so the header's first word still
    // compares equal to "sample".
    std::istringstream lines(text.substr(ByteOrderMarkLength(text)));
    std::string line;
    bool header = false;
    // Blank lines are skipped but still counted, so the numbers in errors are the file's own line
    // numbers.
    for (std::int64_t number = 1; std::getline(lines, line); ++number) {
        const std::vector<std::string> words = Words(line);
        if (words.empty()) continue;
        if (!header) {
            if (words[0] != "sample")
                throw InputError("The first line must name the columns, beginning with sample", displayName,
                                 static_cast<int>(number));
            series.Names.assign(words.begin() + 1, words.end());
            series.Values.resize(series.Names.size());
            header = true;
            continue;
        }
        if (words.size() != series.Names.size() + 1)
            throw InputError("A line has " + std::to_string(words.size()) + " values instead of " +
                                 std::to_string(series.Names.size() + 1),
                             displayName, static_cast<int>(number));
        for (std::size_t w = 0; w < words.size(); ++w) {
            std::int64_t value = 0;
            const auto [end, error] = std::from_chars(words[w].data(), words[w].data() + words[w].size(), value);
            const bool whole = error == std::errc() && end == words[w].data() + words[w].size();
            // The geometrically weighted terms are reals; the sample number is a count.
            const std::optional<double> real = whole || w == 0 ? std::nullopt : ParseReal(words[w]);
            // NaN and infinities are refused along with words that do not parse.
            if (!whole && !(real && std::isfinite(*real))) throw FileError(106, displayName, static_cast<int>(number));
            if (w > 0) series.Values[w - 1].push_back(whole ? static_cast<double>(value) : *real);
        }
        if (series.FirstLine == 0) series.FirstLine = number;
        series.LastLine = number;
    }
    // An empty or all-blank text is refused here, since the header check never ran.
    if (!header) throw InputError("The file has no header line", displayName);
    return series;
}

StatsSeries ReadTermsFile(const std::string& path, const std::string& displayName) {
    RequireReadable(path, displayName);
    // Binary mode keeps the bytes as they are, so the BOM check and CRLF handling above see the
    // raw text.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return ParseTermsText(text.str(), displayName);
}

void AppendSeries(StatsSeries& into, const StatsSeries& more) {
    // The check is skipped when either side has no columns, so appending to an empty series adopts
    // `more` whatever its length. Only Names and Values are joined; the line numbers of `into`
    // stay.
    if (!more.Names.empty() && !into.Names.empty() && more.SampleCount() != into.SampleCount())
        throw VellamyError("The series hold " + std::to_string(into.SampleCount()) + " and " +
                           std::to_string(more.SampleCount()) + " samples");
    into.Names.insert(into.Names.end(), more.Names.begin(), more.Names.end());
    into.Values.insert(into.Values.end(), more.Values.begin(), more.Values.end());
}

}  // namespace vellamy

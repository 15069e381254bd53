/*
 * Writes the goodness-of-fit table as text and parses it back with every row checked. WriteGofFile
 * puts out the header, a version note, the GofNotes lines and one line per row. ParseLines
 * requires that header as the first line, then treats each later line as blank, note or row. Rows
 * are checked in file order against one Order value kept for the whole parse, so the rising-value
 * and once-only rules span the file. Every refusal carries the display name and the reader's line
 * number through RowReader.
 */
#include "gof/GofFile.h"

#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "io/Errors.h"
#include "io/LineReader.h"
#include "io/NumberFormat.h"
#include "io/ProgramVersion.h"
#include "io/TextWriter.h"

namespace vellamy {
namespace {

// The header split on whitespace: a first line matches whatever spaces or tabs separate its seven
// names, since lines are compared word by word.
const std::vector<std::string> kColumns = [] {
    std::vector<std::string> words;
    std::istringstream in(kGofHeader);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}();

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// A whole word of digits (and a sign, when allowed) in 64 bits.
bool ToInteger(const std::string& word, std::int64_t& value) {
    // std::from_chars takes a leading minus but no plus. It fails on values outside 64 bits, and
    // the end check refuses trailing text such as "12x".
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return error == std::errc() && end == word.data() + word.size();
}

class RowReader {
public:
    // The display name is held by reference (name_), so a RowReader must not outlive the string it
    // was given. The line is narrowed to int for the error types.
    RowReader(const std::string& displayName, std::int64_t line) : name_(displayName), line_(static_cast<int>(line)) {}

    [[noreturn]] void Refuse(const std::string& message) const { throw InputError(message, name_, line_); }

    std::int64_t Integer(const std::string& word) const {
        std::int64_t value = 0;
        if (!ToInteger(word, value)) throw FileError::NotANumber(word, name_, line_);
        return value;
    }
    double Real(const std::string& word) const {
        const std::optional<double> value = ParseReal(word);
        if (!value) throw FileError::NotANumber(word, name_, line_);
        // A word that parses but is not finite is refused as out of range, not as "not a number".
        if (!std::isfinite(*value)) Refuse("The value " + word + " is out of range");
        return *value;
    }

private:
    const std::string& name_;
    int line_;
};

// Where each distribution stands: its last value (-1 before the first; "unreachable" ends the
// distances), and the terms seen.
struct Order {
    // Keyed by statistic, so rows of different statistics may interleave. A statistic not yet seen
    // starts at -1 through try_emplace, so a first degree of 0 passes the rise check.
    std::map<std::string, std::int64_t> Last;
    bool Unreachable = false;
    std::set<std::string> Terms;
};

// A model row's value is a term name and is checked only for repeats. Other values must be
// integers, at least 1 for distance and 0 otherwise, and strictly above the last value of the same
// statistic. Gaps are allowed, so degree 0 then 2 passes, while degree 2 then 1 is refused with
// "must rise: 1 after 2".
void CheckValue(const RowReader& read, const GofRow& row, Order& order) {
    if (row.Statistic == "model") {
        if (!order.Terms.insert(row.Value).second) read.Refuse("The term " + row.Value + " has a second row");
        return;
    }
    // "unreachable" is accepted once, even before any numeric distance; after it, every numeric
    // distance is refused.
    if (row.Statistic == "distance" && row.Value == "unreachable") {
        if (order.Unreachable) read.Refuse("The unreachable pairs have a second row");
        order.Unreachable = true;
        return;
    }
    std::int64_t value = 0;
    if (!ToInteger(row.Value, value) || value < (row.Statistic == "distance" ? 1 : 0))
        read.Refuse("The value " + row.Value + " is no " + (row.Statistic == "distance" ? "distance" : "count") +
                    " of " + row.Statistic);
    if (row.Statistic == "distance" && order.Unreachable)
        read.Refuse("The distance " + row.Value + " comes after the unreachable pairs");
    const auto last = order.Last.try_emplace(row.Statistic, -1).first;
    if (value <= last->second)
        read.Refuse("The values of " + row.Statistic + " must rise: " + row.Value + " after " +
                    std::to_string(last->second));
    last->second = value;
}

GofTable ParseLines(LineReader& reader) {
    const std::string& name = reader.DisplayName();
    GofTable table;
    Order order;
    std::string line;
    if (!reader.Next(line)) throw InputError("The file is empty: it holds no goodness of fit", name);
    if (Words(line) != kColumns)
        throw InputError(std::string("The first line is not the header of a goodness of fit (") + kGofHeader + ")",
                         name, 1);
    while (reader.Next(line)) {
        const RowReader read(name, reader.Line());
        // A line of only spaces and tabs is skipped.
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos) continue;
        // "#" after any leading blanks marks a note. One space after it is dropped, undoing the "#
        // " the writer adds. Only the first note starting "vellamy-" becomes Version, with that
        // 8-character prefix cut off; every other note goes to Notes in order.
        if (line[start] == '#') {
            std::string note = line.substr(start + 1);
            if (!note.empty() && note[0] == ' ') note.erase(0, 1);
            if (table.Version.empty() && note.starts_with("vellamy-"))
                table.Version = note.substr(8);
            else
                table.Notes.push_back(std::move(note));
            continue;
        }
        const std::vector<std::string> words = Words(line);
        if (words.size() != kColumns.size())
            read.Refuse("A row has " + std::to_string(words.size()) + " words instead of " +
                        std::to_string(kColumns.size()));
        GofRow row;
        row.Statistic = words[0];
        row.Value = words[1];
        if (row.Statistic != "degree" && row.Statistic != "esp" && row.Statistic != "distance" &&
            row.Statistic != "model")
            read.Refuse("The statistic " + row.Statistic + " is none of degree, esp, distance and model");
        // The value's order is checked before the numbers are converted, so an order fault in a
        // row is reported ahead of a bad number in it.
        CheckValue(read, row, order);
        row.Observed = read.Integer(words[2]);
        // Only model rows may carry a negative observed value.
        if (row.Observed < 0 && row.Statistic != "model")
            read.Refuse("The observed count " + words[2] + " is negative");
        row.Mean = read.Real(words[3]);
        row.Low = read.Real(words[4]);
        row.High = read.Real(words[5]);
        row.PValue = read.Real(words[6]);
        // Equal points pass; both ends of 0..1 are allowed for the p-value. The mean is not
        // checked against the points.
        if (row.Low > row.High) read.Refuse("The 2.5 % point lies above the 97.5 % point");
        if (row.PValue < 0 || row.PValue > 1) read.Refuse("The p-value " + words[6] + " lies outside 0..1");
        table.Rows.push_back(std::move(row));
    }
    return table;
}

}  // namespace

// With Sources 1000 the second note reads "distances: from 1000 source nodes drawn from the seed,
// each (source, node) pair once". `about` always comes first.
std::vector<std::string> GofNotes(const GofResult& result, const std::string& about) {
    std::string distances = "distances: from ";
    if (result.Sources > 0)
        distances.append(std::to_string(result.Sources)).append(" source nodes drawn from the seed, each (source, node) pair once");
    else
        distances.append("every node, each pair of nodes once");
    return {about, distances};
}

void WriteGofFile(TextWriter& out, const GofResult& result, const std::string& about) {
    out.Text(kGofHeader).EndLine();
    // The version line is written before the notes, so the parser takes it, not a note that itself
    // starts with "vellamy-", as Version.
    out.Text("# vellamy-").Text(ProgramVersion()).EndLine();
    for (const std::string& note : GofNotes(result, about)) out.Text("# ").Text(note).EndLine();
    for (const GofRow& row : result.Rows) {
        out.Text(row.Statistic).Text(" ").Text(row.Value).Text(" ").Integer(row.Observed);
        for (double value : {row.Mean, row.Low, row.High, row.PValue}) out.Text(" ").Real(value);
        out.EndLine();
    }
}

GofTable ParseGofText(const std::string& text, const std::string& displayName) {
    LineReader reader = LineReader::FromText(text, displayName);
    return ParseLines(reader);
}

GofTable ReadGofFile(const std::string& path, const std::string& displayName) {
    LineReader reader(path, displayName);
    return ParseLines(reader);
}

// A copy of the matching rows; empty when the statistic has none.
std::vector<GofRow> RowsOf(const GofTable& table, const std::string& statistic) {
    std::vector<GofRow> rows;
    for (const GofRow& row : table.Rows)
        if (row.Statistic == statistic) rows.push_back(row);
    return rows;
}

}  // namespace vellamy

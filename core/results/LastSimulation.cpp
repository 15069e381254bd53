#include "results/LastSimulation.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "io/Errors.h"
#include "io/TextReader.h"

namespace vellamy {
namespace {

std::optional<std::int64_t> Number(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one integer; empty text or any trailing character gives nothing.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<SimulationLines> DiagnosedLines(const std::string& diagnostics, const std::string& statsFileName) {
    std::istringstream in(diagnostics);
    std::string header;
    std::getline(in, header);
    // The report's lines end in CRLF, and getline leaves the CR.
    if (!header.empty() && header.back() == '\r') header.pop_back();
    const std::string marker = " chain diagnostics of " + statsFileName + " lines ";
    const std::size_t at = header.find(marker);
    // A report written with "(no lines)" lacks the marker, so it yields nothing.
    if (!header.starts_with("# vellamy ") || at == std::string::npos) return std::nullopt;
    const std::string_view range = std::string_view(header).substr(at + marker.size());
    const std::size_t dash = range.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    // For "12-340", first = 12 and last = 340. Text after the last number makes it fail.
    const auto first = Number(range.substr(0, dash)), last = Number(range.substr(dash + 1));
    if (!first || !last || *first < 1 || *last < *first) return std::nullopt;
    SimulationLines lines{*first, *last, 1};
    // The table's first column is the chain, chain 1 first.
    std::string line;
    std::getline(in, line);  // the column names
    while (std::getline(in, line)) {
        const auto chain = Number(std::string_view(line).substr(0, line.find(' ')));
        if (chain && *chain > lines.Chains && *chain <= *last - *first + 1) lines.Chains = static_cast<std::int32_t>(*chain);
    }
    return lines;
}

StatsSeries ReadStatsLines(const std::string& path, const std::string& displayName, std::int64_t first,
                           std::int64_t last) {
    RequireReadable(path, displayName);
    std::ifstream in(path, std::ios::binary);
    std::string text, line;
    std::int64_t number = 0;
    // Reading stops at `last`; lines before `first` are counted but not kept.
    while (number < last && std::getline(in, line)) {
        ++number;
        if (number == 1) line.erase(0, ByteOrderMarkLength(line));
        if (number >= first) text += line + "\n";
    }
    // A file shorter than `last` is refused instead of returning a shorter range.
    if (number < last)
        throw InputError("The file holds " + std::to_string(number) + " lines; the last simulation's ended at line " +
                             std::to_string(last) + ": choose the lines with --from",
                         displayName);
    return ParseStatsLines(text, displayName, first);
}

}  // namespace vellamy

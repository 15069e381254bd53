/*
 * Writes and reads back the maximum-likelihood fit file: a header naming the columns, one row per
 * network followed by comment lines, and summaries over the converged fits. WriteFitHeader and
 * WriteFitNetwork lay out the values in the order estimates, "se:", "mcse:", iterations, outcome.
 * HeaderNames and ReadFitFileLine parse that same order, so a change on one side needs the same
 * change on the other. SummariseFits flattens each converged fit into a row of 3p + 1 values in
 * that column order. SummariseFitBatch counts converged networks and records a reason for each of
 * the others.
 */
#include "fit/FitFile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "io/Errors.h"
#include "io/LineReader.h"
#include "io/NumberFormat.h"
#include "io/ProgramVersion.h"
#include "io/TextWriter.h"

namespace vellamy {

void WriteFitHeader(TextWriter& out, const std::vector<std::string>& names) {
    // The version is glued to "vellamy-" with no space, which is the prefix HeaderNames tests the
    // first word for. Names {edge, triangle} give "vellamy-V edge triangle se:edge se:triangle
    // mcse:edge mcse:triangle iterations outcome".
    out.Text("vellamy-").Text(ProgramVersion());
    for (const char* prefix : {"", "se:", "mcse:"})
        for (const auto& name : names) out.Text(" ").Text(prefix).Text(name);
    out.Text(" iterations outcome");
    out.EndLine();
}

namespace {

constexpr std::string_view kFittedTo = " fitted to: ", kAttributes = ", attributes ";

}  // namespace

void WriteFitNetwork(TextWriter& out, std::int64_t network, const McmleFit& fit, std::size_t parameters,
                     const FittedFiles& files) {
    out.Integer(network);
    // Each of the three vectors is padded to `parameters` with NaN, so a fit whose Estimates were
    // cleared still writes 3p values and the row keeps the header's width.
    for (const std::vector<double>* column : {&fit.Estimates, &fit.StandardErrors, &fit.MonteCarloErrors})
        for (std::size_t k = 0; k < parameters; ++k)
            out.Text(" ").Real(k < column->size() ? (*column)[k] : std::numeric_limits<double>::quiet_NaN());
    out.Text(" ").Integer(fit.Iterations);
    // "not fitted" outranks the Converged flag. The two-word outcomes make the row one word
    // longer, which ReadFitFileLine accepts as 3p + 4 words.
    out.Text(!fit.NotFitted.empty() ? " not fitted" : fit.Converged ? " converged" : " not converged");
    out.EndLine();
    out.Text("# network ").Integer(network).Text(kFittedTo).Text(files.Network).Text(kAttributes).Text(files.Attributes);
    out.EndLine();
    if (!fit.NotFitted.empty()) out.Text("# network ").Integer(network).Text(": ").Text(fit.NotFitted).EndLine();
    for (const auto& warning : fit.Warnings) out.Text("# network ").Integer(network).Text(": ").Text(warning).EndLine();
}

// Only converged fits enter, each as estimates, then standard errors, then Monte Carlo errors,
// then the iteration count as a real. With none converged, a default summary is returned without
// calling SummariseRows.
MpleSummary SummariseFits(const std::vector<McmleFit>& fits, std::size_t parameters) {
    std::vector<std::vector<double>> rows;
    for (const McmleFit& fit : fits) {
        if (!fit.Converged) continue;
        std::vector<double> values = fit.Estimates;
        values.insert(values.end(), fit.StandardErrors.begin(), fit.StandardErrors.end());
        values.insert(values.end(), fit.MonteCarloErrors.begin(), fit.MonteCarloErrors.end());
        values.push_back(fit.Iterations);
        rows.push_back(std::move(values));
    }
    if (rows.empty()) return {};
    return SummariseRows(rows, 3 * parameters + 1);
}

void WriteFitSummary(TextWriter& out, const std::vector<McmleFit>& fits, std::size_t parameters) {
    WriteSummaryLines(out, SummariseFits(fits, parameters), 3 * parameters + 1);
}

BatchFitSummary SummariseFitBatch(const std::vector<McmleFit>& fits) {
    BatchFitSummary summary;
    summary.Networks = static_cast<std::int64_t>(fits.size());
    // fits[i] is reported as network i + 1. A fit that did not converge and has no NotFitted text
    // gets "not converged in N iterations".
    for (std::size_t i = 0; i < fits.size(); ++i) {
        const McmleFit& fit = fits[i];
        if (fit.Converged) {
            ++summary.Entered;
            continue;
        }
        std::string reason = fit.NotFitted;
        if (reason.empty()) reason.append("not converged in ").append(std::to_string(fit.Iterations)).append(" iterations");
        summary.Left.push_back({static_cast<std::int64_t>(i) + 1, reason});
    }
    return summary;
}

namespace {

std::vector<std::string> Words(const std::string& line) {
    // Splitting with >> treats any run of whitespace as one separator, and a blank line gives no
    // words.
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The files of a "# network k fitted to: F, attributes A" line of that network; none for another line.
std::optional<FittedFiles> FittedFilesOf(const std::string& line, const std::string& number) {
    const std::string prefix = "# network " + number + std::string(kFittedTo);
    // This is a starts-with test. The number sits inside the prefix before " fitted to: ", so for
    // network 1 the line "# network 12 fitted to: ..." does not match.
    if (line.rfind(prefix, 0) != 0) return std::nullopt;
    // The split is at the last ", attributes ", searched from the end of the line.
    const std::size_t comma = line.rfind(kAttributes);
    // Requiring the comma at or after the prefix keeps comma - prefix.size() from wrapping around
    // below.
    if (comma == std::string::npos || comma < prefix.size()) return std::nullopt;
    return FittedFiles{line.substr(prefix.size(), comma - prefix.size()), line.substr(comma + kAttributes.size())};
}

// The parameters' names of a header line as WriteFitHeader writes it; empty when it is none.
std::vector<std::string> HeaderNames(const std::vector<std::string>& words) {
    // A header has 3p + 3 words: the version word, the p names three times, then "iterations" and
    // "outcome". At least 6 words means p is at least 1; for example, 9 words give p = 2.
    if (words.size() < 6 || words[0].rfind("vellamy-", 0) != 0 || (words.size() - 3) % 3 != 0) return {};
    const std::size_t p = (words.size() - 3) / 3;
    std::vector<std::string> names(words.begin() + 1, words.begin() + 1 + static_cast<std::ptrdiff_t>(p));
    // The first parameter must be the edge, and the last two words must be exactly "iterations"
    // and "outcome".
    if (names[0] != "edge" || words[3 * p + 1] != "iterations" || words[3 * p + 2] != "outcome") return {};
    for (std::size_t k = 0; k < p; ++k)
        if (words[1 + p + k] != "se:" + names[k] || words[1 + 2 * p + k] != "mcse:" + names[k]) return {};
    return names;
}

}  // namespace

FitFileLine ReadFitFileLine(const std::string& path, const std::string& name, std::int32_t network,
                            std::vector<std::string>& warnings) {
    LineReader in(path, name);
    return ReadFitFileLine(in, network, warnings);
}

FitFileLine ReadFitFileLine(LineReader& in, std::int32_t network, std::vector<std::string>& warnings) {
    const std::string& name = in.DisplayName();
    std::string line;
    FitFileLine fit;
    std::vector<std::string> names;
    if (!in.Next(line) || (names = HeaderNames(Words(line))).empty())
        throw InputError("Not a maximum-likelihood fit file: its first line names no estimates (edge ...), "
                         "se:, mcse:, iterations and outcome",
                         name, 1);
    for (const std::string& term : names) {
        const auto id = ParseTermName(term);
        // Each header name must parse as a term, and a term may not appear twice.
        if (!id || std::find(fit.Terms.begin(), fit.Terms.end(), *id) != fit.Terms.end())
            throw InputError("The header names '" + term + "', which is no term or a repeated one", name, 1);
        fit.Terms.push_back(*id);
    }
    const std::size_t p = fit.Terms.size();
    const std::string number = std::to_string(network);
    while (in.Next(line)) {
        const std::vector<std::string> words = Words(line);
        // Rows are found by their first word equalling the network number in decimal, so comment
        // lines, summary lines and other networks' rows are skipped.
        if (words.empty() || words[0] != number) continue;
        const auto at = static_cast<int>(in.Line());
        // Example, p = 2: 9 words for a one-word outcome ("converged"), 10 for "not converged" or
        // "not fitted".
        if (words.size() != 3 * p + 3 && words.size() != 3 * p + 4)
            throw InputError("A fit line needs " + std::to_string(3 * p + 3) + " values", name, at);
        const std::string outcome = words.size() == 3 * p + 4 ? words[3 * p + 2] + " " + words[3 * p + 3] : words.back();
        if (outcome == "not fitted")
            throw InputError("Network " + number + " was not fitted: no estimate to check", name, at);
        if (outcome == "not converged")
            warnings.push_back(name + ": the fit of network " + number + " did not converge; its last estimates are checked");
        // Only the p estimates after the network number are parsed. Standard errors, iterations
        // and outcome are not read back.
        for (std::size_t k = 1; k <= p; ++k) {
            const auto value = ParseReal(words[k]);
            if (!value) throw FileError(106, name, at);
            // An infinite estimate would make gof simulate complete (or empty) networks.
            if (!std::isfinite(*value))
                throw InputError("The estimate '" + words[k] + "' is beyond the largest real (about 1.8e308)", name, at);
            fit.Estimates.push_back(*value);
        }
        // The comment lines after the row say what it was fitted to.
        while (in.Next(line) && line.rfind("#", 0) == 0)
            if (auto files = FittedFilesOf(line, number)) {
                fit.Files = std::move(files);
                break;
            }
        return fit;
    }
    // Reached only when the file ends without a row for this network.
    throw InputError("No line for network " + number, name);
}

}  // namespace vellamy

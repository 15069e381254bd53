/*
 * Writes the pseudo-likelihood results as text: a header naming the columns, one line per network
 * with its estimates, standard errors, deviance and iterations followed by its warnings as lines
 * starting with "#", and summary lines with the mean, standard deviation and count of each column
 * over the converged fits. ValuesOf lays out a fit's values in the order of the network lines, so
 * the summary's columns line up with them.
 */
#include "fit/MpleFile.h"

#include <cmath>
#include <limits>

#include "io/NumberFormat.h"
#include "io/TextWriter.h"

namespace vellamy {
namespace {

// Every value of a network's line, in column order.
std::vector<double> ValuesOf(const NetworkFit& fit) {
    std::vector<double> values = fit.Estimates;
    values.insert(values.end(), fit.StandardErrors.begin(), fit.StandardErrors.end());
    values.push_back(fit.Deviance);
    values.push_back(fit.Iterations);
    return values;
}

}  // namespace


void WriteMpleHeader(TextWriter& out, const std::vector<std::string>& names) {
    // The edge column is written before the names, so the header has one more estimate column, and
    // one more error column, than names has entries.
    out.Text("vellamy-").Text(ProgramVersion()).Text(" edge");
    for (const auto& name : names) out.Text(" ").Text(name);
    out.Text(" se:edge");
    for (const auto& name : names) out.Text(" se:").Text(name);
    out.Text(" deviance iterations");
    out.EndLine();
}

void WriteMpleNetwork(TextWriter& out, std::int64_t network, const NetworkFit& fit) {
    out.Integer(network);
    for (double value : fit.Estimates) out.Text(" ").Real(value);
    for (double value : fit.StandardErrors) out.Text(" ").Real(value);
    out.Text(" ").Real(fit.Deviance).Text(" ").Integer(fit.Iterations);
    out.EndLine();
    for (const auto& warning : fit.Warnings) {
        out.Text("# network ").Integer(network).Text(": ").Text(warning);
        out.EndLine();
    }
}

MpleSummary SummariseRows(const std::vector<std::vector<double>>& rows, std::size_t width) {
    MpleSummary summary;
    summary.Mean.assign(width, 0);
    summary.StandardDeviation.assign(width, 0);
    summary.Networks.assign(width, 0);
    for (const std::vector<double>& values : rows) {
        // Welford's running mean and sum of squares, one column at a time.
        for (std::size_t c = 0; c < values.size() && c < width; ++c) {
            // NaN values are left out, so each column's count is of the networks with a value
            // there.
            if (std::isnan(values[c])) continue;
            const double n = static_cast<double>(++summary.Networks[c]);
            const double delta = values[c] - summary.Mean[c];
            summary.Mean[c] += delta / n;
            // StandardDeviation holds the running sum of squared deviations until the last loop:
            // values 1 and 3 give mean 2 and sum 0 + 2 * 1 = 2, then sd sqrt(2 / 1), about 1.41.
            summary.StandardDeviation[c] += delta * (values[c] - summary.Mean[c]);
        }
    }
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    for (std::size_t c = 0; c < width; ++c) {
        const std::int64_t n = summary.Networks[c];
        if (n == 0) summary.Mean[c] = kNaN;
        // Fewer than two values leave the sd NaN; no values leave the mean NaN as well.
        summary.StandardDeviation[c] = n >= 2 ? std::sqrt(summary.StandardDeviation[c] / static_cast<double>(n - 1)) : kNaN;
    }
    return summary;
}

MpleSummary SummariseFits(const std::vector<NetworkFit>& fits) {
    std::vector<std::vector<double>> rows;
    for (const NetworkFit& fit : fits)
        if (fit.Converged) rows.push_back(ValuesOf(fit));
    // With no converged fit the summary stays empty, and WriteSummaryLines fills in NaN columns.
    if (rows.empty()) return {};
    // The first converged fit's row sets the width of the summary.
    return SummariseRows(rows, rows.front().size());
}

void WriteSummaryLines(TextWriter& out, MpleSummary summary, std::size_t width) {
    // Without a converged fit every column is empty: as wide as the networks' lines.
    if (summary.Networks.empty()) {
        summary.Mean.assign(width, std::numeric_limits<double>::quiet_NaN());
        summary.StandardDeviation = summary.Mean;
        summary.Networks.assign(width, 0);
    }
    out.Text("mean");
    for (double value : summary.Mean) out.Text(" ").Real(value);
    out.EndLine();
    out.Text("sd");
    for (double value : summary.StandardDeviation) out.Text(" ").Real(value);
    out.EndLine();
    out.Text("networks");
    for (std::int64_t value : summary.Networks) out.Text(" ").Integer(value);
    out.EndLine();
}

void WriteMpleSummary(TextWriter& out, const std::vector<NetworkFit>& fits) {
    // The width is taken from the first fit, converged or not, and matters only when no fit
    // converged.
    WriteSummaryLines(out, SummariseFits(fits), fits.empty() ? 0 : ValuesOf(fits.front()).size());
}

}  // namespace vellamy

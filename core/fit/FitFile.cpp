#include "fit/FitFile.h"

#include <limits>

#include "io/ProgramVersion.h"
#include "io/TextWriter.h"

namespace vellamy {

void WriteFitHeader(TextWriter& out, const std::vector<std::string>& names) {
    out.Text("vellamy-").Text(ProgramVersion());
    for (const char* prefix : {"", "se:", "mcse:"})
        for (const auto& name : names) out.Text(" ").Text(prefix).Text(name);
    out.Text(" iterations outcome");
    out.EndLine();
}

void WriteFitNetwork(TextWriter& out, std::int64_t network, const McmleFit& fit, std::size_t parameters) {
    out.Integer(network);
    for (const std::vector<double>* column : {&fit.Estimates, &fit.StandardErrors, &fit.MonteCarloErrors})
        for (std::size_t k = 0; k < parameters; ++k)
            out.Text(" ").Real(k < column->size() ? (*column)[k] : std::numeric_limits<double>::quiet_NaN());
    out.Text(" ").Integer(fit.Iterations);
    out.Text(!fit.NotFitted.empty() ? " not fitted" : fit.Converged ? " converged" : " not converged");
    out.EndLine();
    if (!fit.NotFitted.empty()) out.Text("# network ").Integer(network).Text(": ").Text(fit.NotFitted).EndLine();
    for (const auto& warning : fit.Warnings) out.Text("# network ").Integer(network).Text(": ").Text(warning).EndLine();
}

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

}  // namespace vellamy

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

}  // namespace vellamy

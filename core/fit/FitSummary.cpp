/*
 * Builds the end-of-batch report for pseudo-likelihood fits. SummariseBatch counts the converged
 * networks and keeps a reason for each of the others, and BatchFitSummaryText renders a count line
 * and then one line per network left out.
 */
#include "fit/FitSummary.h"

namespace vellamy {

BatchFitSummary SummariseBatch(const std::vector<NetworkFit>& fits, std::int64_t firstNetwork) {
    BatchFitSummary summary;
    summary.Networks = static_cast<std::int64_t>(fits.size());
    for (std::size_t i = 0; i < fits.size(); ++i) {
        const NetworkFit& fit = fits[i];
        if (fit.Converged) {
            ++summary.Entered;
            continue;
        }
        // The last warning says why the fit stopped; "; not fitted" is what left out means.
        std::string reason = fit.Warnings.empty() ? std::string("not fitted") : fit.Warnings.back();
        const std::string tail = "; not fitted";
        if (reason.size() > tail.size() && reason.ends_with(tail)) reason.resize(reason.size() - tail.size());
        summary.Left.push_back({firstNetwork + static_cast<std::int64_t>(i), reason});
    }
    return summary;
}

std::string BatchFitSummaryText(const BatchFitSummary& summary) {
    // The singular "network" is used only for a count of exactly 1.
    auto networks = [](std::int64_t n) { return std::to_string(n) + (n == 1 ? " network" : " networks"); };
    std::string text = networks(summary.Networks) + ": " + std::to_string(summary.Entered) + " entered the fit, " +
                       std::to_string(summary.Left.size()) + " left out\n";
    for (const auto& left : summary.Left) text += "network " + std::to_string(left.Network) + ": " + left.Reason + "\n";
    return text;
}

}  // namespace vellamy

/*
 * Fits one network by pseudo-likelihood. A first pass merges the rows and gathers moments, and the
 * moments rule out degenerate data. The moments then choose and scale the columns, Newton's method
 * runs on the scaled columns, and the results are mapped back to source columns. Estimates and
 * errors start as NaN and are filled only after convergence, so every early return leaves them all
 * NaN.
 */
#include "fit/LogisticFit.h"

#include <limits>

#include "fit/DesignRows.h"
#include "fit/FitColumns.h"
#include "fit/LogisticNewton.h"
#include "fit/ScaledColumns.h"
#include "fit/WeightedRows.h"
#include "progress/Progress.h"

namespace vellamy {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Of one network's progress: the first pass, which reads or computes every row.
constexpr double kFirstPassShare = 0.8;

std::string NotFittedWarning(const NewtonOutcome& newton, const std::vector<std::string>& names) {
    // Separation is tested before singularity because NewtonFit sets Singular too when it finds
    // separation at a singular information. Each reason ends in "; not fitted", which
    // SummariseBatch strips.
    if (newton.Separated) {
        std::vector<std::string> separating;
        for (const std::int32_t c : newton.Separating) separating.push_back(names[c]);
        return "separation: the estimates of " + JoinNames(separating) + " run off to infinity; not fitted";
    }
    if (newton.Singular)
        return "the Fisher information is singular after " + std::to_string(newton.Iterations) + " steps; not fitted";
    return "no convergence in " + std::to_string(newton.Iterations) + " steps; not fitted";
}

}  // namespace

NetworkFit FitPseudoLikelihood(DesignRows& source, const std::vector<std::string>& names, Progress& progress,
                               std::size_t mergedRowBytes) {
    NetworkFit fit;
    // Slot 0 is the edge; source column c goes to slot c + 1.
    const auto width = static_cast<std::size_t>(source.ColumnCount()) + 1;
    fit.Estimates.assign(width, kNaN);
    fit.StandardErrors.assign(width, kNaN);
    fit.Deviance = kNaN;

    ProgressShare first(progress, kFirstPassShare);
    WeightedRows rows(source, mergedRowBytes, first);
    const Moments m = MomentsOf(rows, progress);
    if (m.Dyads == 0) {
        fit.Warnings.push_back("no dyad: not fitted");
        return fit;
    }
    // With no ties or all ties the intercept alone runs off. TieShareStart's log(Ties / (Dyads -
    // Ties)) also needs both kinds of dyad.
    if (m.Ties == 0 || m.Ties == m.Dyads) {
        fit.Warnings.push_back(std::string(m.Ties == 0 ? "no dyad holds a tie" : "every dyad holds a tie") +
                               ": separation, the edge estimate runs off to infinity; not fitted");
        return fit;
    }

    ColumnChoice choice = ChooseColumns(m, names);
    fit.Warnings = std::move(choice.Warnings);
    const ScaledColumns scaled = ScaleColumns(m, std::move(choice.Kept));

    ProgressShare steps(progress, 1 - kFirstPassShare);
    const NewtonOutcome newton = NewtonFit(rows, scaled, TieShareStart(m, scaled.Size()), steps);
    fit.Iterations = newton.Iterations;
    fit.Deviance = newton.At.Deviance;
    if (!newton.Converged) {
        fit.Warnings.push_back(NotFittedWarning(newton, names));
        return fit;
    }
    fit.Converged = true;

    const Coefficients coefficients = BackTransform(scaled, newton.Gamma, newton.At.Information);
    fit.Estimates[0] = coefficients.Estimates[0];
    fit.StandardErrors[0] = coefficients.StandardErrors[0];
    // Coefficient k + 1 belongs to the k-th kept column. For example, Kept {0, 2} fills slots 1
    // and 3, and slot 2 stays NaN.
    for (std::size_t k = 0; k < scaled.Kept.size(); ++k) {
        const auto c = static_cast<std::size_t>(scaled.Kept[k]) + 1;
        fit.Estimates[c] = coefficients.Estimates[static_cast<Eigen::Index>(k) + 1];
        fit.StandardErrors[c] = coefficients.StandardErrors[static_cast<Eigen::Index>(k) + 1];
    }
    return fit;
}

}  // namespace vellamy

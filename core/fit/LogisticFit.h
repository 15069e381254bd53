#pragma once
// The maximum pseudo-likelihood fit of one network: the logistic regression of the tie on the
// statistic columns and an intercept (the edge term, whose change is always 1), by Newton's
// method (for the logit link the same as IRLS).
//
// Memory does not grow with the dyads: a first pass merges identical rows into one row with
// its dyad count and tie count; the Newton passes then run over the merged rows. When the
// distinct rows would take more than kMergedRowBytes (about 90 000 rows of a dozen columns), the
// table is dropped and every pass reads the source anew. The Fisher information and the score are accumulated row by row.
//
// Before the fit, a column that is constant over the dyads, or a combination of the edge and
// the columns before it, is left out with a warning. Complete or quasi-complete separation
// (the likelihood rises without bound along a direction, so estimates run off to infinity) is
// found from the Newton step: a step along which every dyad's fitted value moves toward its
// own tie value, or not at all, is such a direction.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vellamy {

class DesignRows;
class Progress;

// Converged when, from one step to the next, the deviance changes by less than kFitTolerance
// of itself and each estimate (on its column scaled to unit standard deviation) by less than
// kFitTolerance of 1 + its size.
inline constexpr double kFitTolerance = 1e-10;
inline constexpr std::int32_t kMaxFitIterations = 100;
inline constexpr std::size_t kMergedRowBytes = std::size_t(6) << 20;

struct NetworkFit {
    // Edge first, then the columns in source order; NaN for a column left out, and for every
    // column when the fit did not converge.
    std::vector<double> Estimates, StandardErrors;
    // -2 log pseudo-likelihood at the estimates (at the last step when not converged); NaN when
    // no step was taken.
    double Deviance = 0;
    std::int32_t Iterations = 0;  // Newton steps taken
    bool Converged = false;
    std::vector<std::string> Warnings;  // each a sentence naming the columns it concerns
};

// `names` are the source's columns (without the edge). Checks for a stop between passes and
// inside them; reports the fraction done on `progress`. `mergedRowBytes` bounds the table of
// merged rows (0: every pass reads the source).
NetworkFit FitPseudoLikelihood(DesignRows& rows, const std::vector<std::string>& names, Progress& progress,
                               std::size_t mergedRowBytes = kMergedRowBytes);

}  // namespace vellamy

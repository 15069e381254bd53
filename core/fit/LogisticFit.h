#pragma once
// The maximum pseudo-likelihood fit of one network: the logistic regression of the tie on the
// statistic columns and an intercept (the edge term, whose change is always 1), by Newton's
// method (for the logit link the same as IRLS).
//
// In phases, each in a file of its own:
// - the rows merged (WeightedRows): a first pass merges identical rows into one row with its
//   dyad count and tie count, so memory does not grow with the dyads; when the distinct rows
//   would take more than kMergedRowBytes (about 90 000 rows of a dozen columns), every pass
//   reads the source anew;
// - the columns chosen (FitColumns): a column that is constant over the dyads, or a
//   combination of the edge and the columns before it, is left out with a warning;
// - Newton's method with step halving and a watch for separation (LogisticNewton), on the
//   kept columns centred and scaled (ScaledColumns), accumulating the Fisher information and
//   the score row by row;
// - the estimates and standard errors back on the columns as they are (ScaledColumns).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vellamy {

class DesignRows;
class Progress;

// The bound of the merged rows' table (WeightedRows).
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

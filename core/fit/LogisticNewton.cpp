/*
 * Implements the Newton iteration. PassAt makes one pass over the merged rows at given estimates,
 * summing deviance, score and information, and when given a step it records how that step moved
 * each row's linear predictor. NewtonFit alternates LDLT solves with passes and halves a step that
 * raises the deviance. It stops on convergence, on a singular information, or on separation, which
 * Separates reads from those recorded moves.
 */
#include "fit/LogisticNewton.h"

#include <algorithm>

#include "fit/FitColumns.h"
#include "fit/ScaledColumns.h"
#include "fit/WeightedRows.h"
#include "progress/Progress.h"

namespace vellamy {
namespace {

// Computes log(1 + e^x) so that exp never gets a large positive argument. For x = 1000 it returns
// 1000 + log1p(e^-1000) = 1000 instead of overflowing.
double Softplus(double x) { return x > 0 ? x + std::log1p(std::exp(-x)) : std::log1p(std::exp(x)); }

// The information's LDLT pivots have collapsed: it vanishes along a direction the estimates
// run off in.
bool Singular(const Eigen::LDLT<Eigen::MatrixXd>& solver) {
    const Eigen::VectorXd d = solver.vectorD();
    // Singular when the factorisation fails or the smallest pivot is not above 1e-14 of the
    // largest absolute pivot; the negated comparison also counts NaN pivots as singular.
    return solver.info() != Eigen::Success || !(d.minCoeff() > 1e-14 * d.cwiseAbs().maxCoeff());
}

}  // namespace

PassSums PassAt(WeightedRows& rows, const ScaledColumns& scaled, const Eigen::VectorXd& gamma,
                const Eigen::VectorXd* step, Progress& progress) {
    const Eigen::Index p = scaled.Size();
    PassSums sums;
    sums.Score = Eigen::VectorXd::Zero(p);
    sums.Information = Eigen::MatrixXd::Zero(p, p);
    Eigen::VectorXd z(p);
    z[0] = 1;
    rows.ForEach(
        [&](const double* x, double dyads, double ties) {
            scaled.Scale(x, z);
            const double eta = gamma.dot(z);
            const double fitted = 1 / (1 + std::exp(-eta));
            // The binomial variance of the row's tie count, dyads · p(1 − p), is the row's weight
            // in the information.
            const double weight = dyads * fitted * (1 - fitted);
            // −2 times the row's binomial log-likelihood: softplus(−eta) = −log(fitted) per tie
            // and softplus(eta) = −log(1 − fitted) per dyad without one.
            sums.Deviance += 2 * (ties * Softplus(-eta) + (dyads - ties) * Softplus(eta));
            sums.Score.noalias() += (ties - dyads * fitted) * z;
            // Only the lower triangle is updated row by row; the full matrix is mirrored from it
            // after the pass.
            sums.Information.selfadjointView<Eigen::Lower>().rankUpdate(z, weight);
            if (step) {
                const double move = step->dot(z);
                sums.MoveMax = std::max(sums.MoveMax, std::fabs(move));
                // Rows with a tie bound the smallest move, and rows with a dyad without one bound
                // the largest. A row that is all ties or all non-ties adds its move toward that
                // only value to Strict.
                if (ties > 0) sums.TieMoveMin = std::min(sums.TieMoveMin, move);
                if (ties < dyads) sums.NonTieMoveMax = std::max(sums.NonTieMoveMax, move);
                if (ties == dyads) sums.Strict = std::max(sums.Strict, move);
                if (ties == 0) sums.Strict = std::max(sums.Strict, -move);
            }
        },
        progress);
    sums.Information = sums.Information.selfadjointView<Eigen::Lower>();
    return sums;
}

bool Separates(const PassSums& sums) {
    // Example: MoveMax 2 gives tolerance 2e-6. Every tie-row move must then be at least −2e-6,
    // every non-tie-row move at most 2e-6, and some pure row must move more than 2e-3.
    const double tolerance = 1e-6 * sums.MoveMax;
    return sums.MoveMax > 0 && sums.TieMoveMin >= -tolerance && sums.NonTieMoveMax <= tolerance &&
           sums.Strict > 1e3 * tolerance;
}

std::vector<std::int32_t> SeparatingColumns(const ScaledColumns& scaled, const Eigen::VectorXd& step) {
    const Eigen::Index p = scaled.Size();
    std::vector<std::int32_t> found;
    // The tail skips the intercept, and scaled position a maps back to source column Kept[a − 1].
    const double largest = step.tail(p - 1).cwiseAbs().maxCoeff();
    for (Eigen::Index a = 1; a < p; ++a)
        if (std::fabs(step[a]) >= 1e-3 * largest) found.push_back(scaled.Kept[static_cast<std::size_t>(a - 1)]);
    return found;
}

Eigen::VectorXd TieShareStart(const Moments& m, Eigen::Index size) {
    Eigen::VectorXd gamma = Eigen::VectorXd::Zero(size);
    // Example: 30 ties among 100 dyads give log(30/70) ≈ −0.847.
    gamma[0] = static_cast<double>(std::log(m.Ties / (m.Dyads - m.Ties)));
    return gamma;
}

NewtonOutcome NewtonFit(WeightedRows& rows, const ScaledColumns& scaled, Eigen::VectorXd start, Progress& progress) {
    const Eigen::Index p = scaled.Size();
    NewtonOutcome out;
    Eigen::VectorXd& gamma = out.Gamma;
    gamma = std::move(start);
    PassSums& at = out.At;
    at = PassAt(rows, scaled, gamma, nullptr, progress);
    Eigen::VectorXd step;
    for (std::int32_t iteration = 1; iteration <= kMaxFitIterations; ++iteration) {
        progress.Set(static_cast<double>(iteration) / kMaxFitIterations);
        const Eigen::LDLT<Eigen::MatrixXd> solver(at.Information);
        if (Singular(solver)) {
            out.Singular = true;
            // Only a pass after a step carries moves, hence iteration > 1. With the edge alone (p
            // = 1), separation was already ruled out by the tie counts.
            if (iteration > 1 && p > 1 && Separates(at)) {
                out.Separated = true;
                out.Separating = SeparatingColumns(scaled, step);
            }
            break;
        }
        step = solver.solve(at.Score);
        Eigen::VectorXd next = gamma + step;
        PassSums there = PassAt(rows, scaled, next, &step, progress);
        // Halves while the deviance rises by more than a relative and absolute 1e-12; the negation
        // also halves on a NaN deviance. After kMaxHalvings, the last halved step is taken as it
        // stands.
        for (int halving = 0; halving < kMaxHalvings && !(there.Deviance <= at.Deviance * (1 + 1e-12) + 1e-12);
             ++halving) {
            step /= 2;
            next = gamma + step;
            there = PassAt(rows, scaled, next, &step, progress);
            ++out.Halvings;
        }
        out.Iterations = iteration;
        bool still = false;
        for (Eigen::Index a = 0; a < p; ++a)
            if (std::fabs(step[a]) > kFitTolerance * (1 + std::fabs(next[a]))) still = true;
        const bool devianceSettled =
            std::fabs(there.Deviance - at.Deviance) <= kFitTolerance * (std::fabs(there.Deviance) + 0.1);
        gamma = next;
        at = std::move(there);
        if (devianceSettled && !still) {
            out.Converged = true;
            break;
        }
        // Checked on the moves of the step just taken, from the third step on.
        if (iteration >= 3 && p > 1 && Separates(at)) {
            out.Separated = true;
            out.Separating = SeparatingColumns(scaled, step);
            break;
        }
    }
    return out;
}

}  // namespace vellamy

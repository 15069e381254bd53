/*
 * Builds the centring and scaling of the kept columns from the dyad moments, then maps a fit made
 * in those coordinates back to the columns as they are. ScaleColumns fills Mean and InverseScale
 * at index a for column Kept[a - 1], leaving the edge at 0 and 1. BackTransform builds its matrix
 * T from those same two vectors, so gamma and the information must come from the same
 * ScaledColumns.
 */
#include "fit/ScaledColumns.h"

#include <cmath>

#include "fit/FitColumns.h"

namespace vellamy {

ScaledColumns ScaleColumns(const Moments& m, std::vector<std::int32_t> kept) {
    ScaledColumns scaled;
    scaled.Kept = std::move(kept);
    const auto p = static_cast<Eigen::Index>(scaled.Kept.size()) + 1;
    scaled.Mean = Eigen::VectorXd::Zero(p);
    scaled.InverseScale = Eigen::VectorXd::Ones(p);
    for (Eigen::Index a = 1; a < p; ++a) {
        const std::int32_t c = scaled.Kept[static_cast<std::size_t>(a - 1)];
        scaled.Mean[a] = static_cast<double>(m.Sum[c] / m.Dyads);
        // Population variance over the dyads, E[x²] minus E[x]²; e.g. Sum 6, Cross 20, Dyads 4
        // gives (20 - 36/4) / 4 = 2.75. A column constant over the dyads gives 0 and an infinite
        // InverseScale, which is why kept must vary.
        const long double variance = (m.Cross(c, c) - m.Sum[c] * m.Sum[c] / m.Dyads) / m.Dyads;
        scaled.InverseScale[a] = static_cast<double>(1 / std::sqrt(variance));
    }
    return scaled;
}

Coefficients BackTransform(const ScaledColumns& scaled, const Eigen::VectorXd& gamma,
                           const Eigen::MatrixXd& information) {
    const Eigen::Index p = scaled.Size();
    Eigen::MatrixXd t = Eigen::MatrixXd::Zero(p, p);
    t(0, 0) = 1;
    for (Eigen::Index a = 1; a < p; ++a) {
        // Row 0 of T gathers the intercept, since gamma_a (x - mean) / sd = (gamma_a / sd) x -
        // gamma_a mean / sd: beta_0 = gamma_0 minus the sum of gamma_a mean_a / sd_a.
        t(0, a) = -scaled.Mean[a] * scaled.InverseScale[a];
        t(a, a) = scaled.InverseScale[a];
    }
    Coefficients out;
    out.Estimates = t * gamma;
    // The information is inverted by an LDLT solve against the identity, then taken between T and
    // its transpose.
    const Eigen::MatrixXd covariance = t * information.ldlt().solve(Eigen::MatrixXd::Identity(p, p)) * t.transpose();
    out.StandardErrors = covariance.diagonal().cwiseSqrt();
    return out;
}

}  // namespace vellamy

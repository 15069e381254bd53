/*
 * Carries out the numeric steps of one fit iteration on a sample of statistic differences: scaling
 * the columns with the Monte Carlo variance of their mean, the confidence test, the Geyer-Thompson
 * move towards a target inside the sample's hull, the standard errors at the estimate, and the
 * next sampling interval. ScaleSample comes first: the test, the step and the errors all read its
 * fields, which are left unset when a column is constant.
 */
#include "fit/McmleSteps.h"

#include <algorithm>
#include <cmath>

#include "fit/ConvexHull.h"

namespace vellamy {
namespace {

using Eigen::Index;
using Eigen::MatrixXd;
using Eigen::VectorXd;

// The maximiser of eta . target - log mean exp(eta . z_m) by Newton's method with backtracking:
// concave, and bounded above when the target lies inside the hull of the rows. Leaves the
// normalised weights exp(eta . z_m) / sum at the maximum in `weights`.
VectorXd MaximiseRatio(const MatrixXd& z, const VectorXd& target, VectorXd& weights) {
    const Index m = z.rows();
    VectorXd eta = VectorXd::Zero(z.cols());
    // Shifts the exponents by their largest before exponentiating, so large exponents do not
    // overflow; the weights, when asked for, are the shifted exponentials over their sum.
    const auto value = [&](const VectorXd& at, VectorXd* w) {
        const VectorXd exponent = z * at;
        const double top = exponent.maxCoeff();
        const VectorXd e = (exponent.array() - top).exp();
        const double sum = e.sum();
        if (w) *w = e / sum;
        return at.dot(target) - (top + std::log(sum / static_cast<double>(m)));
    };
    double current = value(eta, &weights);
    // The Newton direction solves the weighted covariance against the gradient target - weighted
    // mean; slope is the gradient along it, and a slope at or below 1e-14 (or NaN) ends the
    // search.
    for (int iteration = 0; iteration < 200; ++iteration) {
        const VectorXd mean = z.transpose() * weights;
        const MatrixXd centred = z.rowwise() - mean.transpose();
        const MatrixXd covariance = centred.transpose() * weights.asDiagonal() * centred;
        const VectorXd gradient = target - mean;
        const VectorXd step = covariance.ldlt().solve(gradient);
        const double slope = gradient.dot(step);
        if (!(slope > 1e-14)) break;
        double length = 1;
        VectorXd trialWeights;
        double trial = value(eta + step, &trialWeights);
        // Halves the step until the value rises by at least 1e-4 times length times slope; a NaN
        // trial fails the test and is halved too, and below 1e-10 no step is taken and the search
        // stops.
        while (!(trial >= current + 1e-4 * length * slope) && length > 1e-10) {
            length /= 2;
            trial = value(eta + length * step, &trialWeights);
        }
        if (length <= 1e-10) break;
        eta += length * step;
        current = trial;
        weights = trialWeights;
    }
    return eta;
}

MatrixXd WeightedCovariance(const MatrixXd& z, const VectorXd& weights) {
    const VectorXd mean = z.transpose() * weights;
    const MatrixXd centred = z.rowwise() - mean.transpose();
    return centred.transpose() * weights.asDiagonal() * centred;
}

}  // namespace

ScaledSample ScaleSample(const McmleSample& sample) {
    ScaledSample scaled;
    const Index p = sample.Differences.cols();
    const auto m = static_cast<double>(sample.Differences.rows());
    const VectorXd mean = sample.Differences.colwise().mean().transpose();
    const MatrixXd centred = sample.Differences.rowwise() - mean.transpose();
    scaled.Sd = (centred.array().square().colwise().sum() / m).sqrt().transpose();
    for (Index k = 0; k < p; ++k)
        if (!(scaled.Sd(k) > 0)) return scaled;
    const VectorXd& sd = scaled.Sd;
    scaled.Z = sample.Differences * sd.cwiseInverse().asDiagonal();
    scaled.Mean = mean.cwiseQuotient(sd);
    scaled.Covariance =
        (centred * sd.cwiseInverse().asDiagonal()).transpose() * (centred * sd.cwiseInverse().asDiagonal()) / m;
    scaled.Times = AutocorrelationTimes(sample.Differences, sample.Chains);
    // With 1024 rows and a longest time of 4, the effective size is 256.
    scaled.EffectiveSize = m / scaled.Times.maxCoeff();
    scaled.MeanVariance = scaled.Covariance;
    for (Index a = 0; a < p; ++a)
        for (Index b = 0; b < p; ++b) scaled.MeanVariance(a, b) *= std::sqrt(scaled.Times(a) * scaled.Times(b)) / m;
    return scaled;
}

std::string ConstantColumns(const ScaledSample& sample, const std::vector<std::string>& names) {
    std::string constant;
    for (Index k = 0; k < sample.Sd.size(); ++k)
        if (!(sample.Sd(k) > 0)) constant += (constant.empty() ? "" : ", ") + names[static_cast<std::size_t>(k)];
    return constant;
}

Convergence TestConvergence(const ScaledSample& sample, double quantile, double tolerance) {
    const Eigen::LLT<MatrixXd> cholesky(sample.Covariance);
    // The factorisation fails when the scaled covariance is not positive definite.
    if (cholesky.info() != Eigen::Success) return Convergence::Dependent;
    const MatrixXd lower = cholesky.matrixL();
    // L^-1 Mean has the Mahalanobis length of Mean as its Euclidean norm.
    const double distance = lower.triangularView<Eigen::Lower>().solve(sample.Mean).norm();
    const MatrixXd half = lower.triangularView<Eigen::Lower>().solve(sample.MeanVariance);
    // Two triangular solves, the second on the transpose, form L^-1 MeanVariance L^-T; its largest
    // eigenvalue, clamped at 0 against rounding, times the quantile gives the squared radius.
    const MatrixXd scaled = lower.triangularView<Eigen::Lower>().solve(half.transpose());
    const Eigen::SelfAdjointEigenSolver<MatrixXd> eigen(scaled, Eigen::EigenvaluesOnly);
    const double radius = std::sqrt(quantile * std::max(0.0, eigen.eigenvalues().maxCoeff()));
    // Distance 0.2 with radius 0.08 passes a tolerance of 0.3; distance 0.25 with the same radius
    // does not.
    return distance + radius <= tolerance ? Convergence::Reached : Convergence::NotYet;
}

RatioStep GeyerThompsonStep(const MatrixXd& z, const VectorXd& mean, double hullMargin) {
    // The observed statistics sit at the origin after differencing, so a length g gives the target
    // (1 - g) * mean: g of 0.6 aims at 0.4 * mean, and g of 1 aims at the observed statistics.
    const double length = HullStepLength(z, VectorXd::Zero(z.cols()), hullMargin);
    RatioStep step;
    step.Eta = MaximiseRatio(z, (1 - length) * mean, step.Weights);
    return step;
}

EstimateErrors ErrorsAtEstimate(const ScaledSample& sample, const VectorXd& weights) {
    const Index p = sample.Z.cols();
    // The information is the sample's scaled covariance reweighted to the new estimate by the
    // step's weights.
    const MatrixXd information = WeightedCovariance(sample.Z, weights);
    const MatrixXd inverse = information.ldlt().solve(MatrixXd::Identity(p, p));
    // The Monte Carlo covariance of the estimate puts MeanVariance between two copies of the
    // inverse information.
    const MatrixXd monteCarlo = inverse * sample.MeanVariance * inverse;
    EstimateErrors errors;
    errors.Standard.resize(static_cast<std::size_t>(p));
    errors.MonteCarlo.resize(static_cast<std::size_t>(p));
    for (Index k = 0; k < p; ++k) {
        // Z divides column k by Sd(k), so a scaled parameter is the column's parameter times
        // Sd(k), and its error divided by Sd(k) returns to the column's units.
        errors.Standard[static_cast<std::size_t>(k)] = std::sqrt(inverse(k, k) + monteCarlo(k, k)) / sample.Sd(k);
        errors.MonteCarlo[static_cast<std::size_t>(k)] = std::sqrt(monteCarlo(k, k)) / sample.Sd(k);
    }
    return errors;
}

std::int64_t NextInterval(double longestTime, std::int64_t interval, double targetEffectiveSize, std::int64_t samples,
                          std::int64_t minInterval, std::int64_t maxInterval) {
    // A longest time of 3 at interval 1000 is 3000 steps per independent sample; a target of 383
    // over 1024 samples asks for about 1122.07, within 500 and 2000, which rounds up to 1123
    // before the min and max.
    const double stepsPerIndependent = longestTime * static_cast<double>(interval);
    const double next = stepsPerIndependent * targetEffectiveSize / static_cast<double>(samples);
    return std::clamp<std::int64_t>(
        static_cast<std::int64_t>(std::ceil(
            std::clamp(next, 0.5 * static_cast<double>(interval), 2.0 * static_cast<double>(interval)))),
        minInterval, maxInterval);
}

}  // namespace vellamy

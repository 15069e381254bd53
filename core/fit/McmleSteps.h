#pragma once
// The steps of one iteration of the maximum-likelihood fit (McmleFit.h), each on its own so that
// its numbers can be held to values worked out by hand: the sample on scaled columns with the
// Monte Carlo variance of its mean, the confidence test, the Geyer-Thompson step within the
// hull, the standard errors, and the next interval between samples.
#include <cstdint>
#include <string>
#include <vector>

#include <Eigen/Dense>

#include "fit/McmleSample.h"

namespace vellamy {

// A sample on its columns scaled to unit standard deviation: the statistics differ by orders of
// magnitude (ties against 2-stars), which the solves and the hull's tolerances dislike. Moments
// divide by m, the sample's size.
struct ScaledSample {
    Eigen::VectorXd Sd;          // each column's, in its own units
    Eigen::MatrixXd Z;           // the differences over Sd
    Eigen::VectorXd Mean;        // of Z: how far the sample's mean lies from the observed statistics
    Eigen::MatrixXd Covariance;  // of Z
    Eigen::VectorXd Times;       // each column's autocorrelation time, in samples
    // The Monte Carlo variance of Mean: each pair of columns' covariance times the geometric mean
    // of their autocorrelation times, over m.
    Eigen::MatrixXd MeanVariance;
    double EffectiveSize = 0;    // m over the longest time
};

// When a column does not vary, only Sd is set: the caller names the column (ConstantColumns).
ScaledSample ScaleSample(const McmleSample& sample);

// The names of the columns whose Sd is 0, joined by ", "; empty when every column varies.
std::string ConstantColumns(const ScaledSample& sample, const std::vector<std::string>& names);

enum class Convergence { Reached, NotYet, Dependent };

// The confidence test: with L the Cholesky factor of the covariance, |L^-1 Mean| plus the
// Monte Carlo radius sqrt(quantile * largest eigenvalue of L^-1 MeanVariance L^-T) bounds the
// Mahalanobis length of every mean in the confidence region; Reached when that lies within
// `tolerance`. Dependent: the covariance has no Cholesky factor (the columns are linearly
// dependent).
Convergence TestConvergence(const ScaledSample& sample, double quantile, double tolerance);

struct RatioStep {
    Eigen::VectorXd Eta;      // the move of the scaled parameters
    Eigen::VectorXd Weights;  // of the rows at the new estimate, exp(Eta . z_m) normalised
};

// The Geyer-Thompson step on the scaled sample z (mean `mean`, the observed statistics at 0):
// the maximiser of the approximate log-likelihood ratio towards the point a share g of the way
// from the mean to the observed statistics, g the step length of Hummel, Hunter and Handcock
// with `hullMargin` (1 when the observed statistics, the margin added, lie in the hull).
RatioStep GeyerThompsonStep(const Eigen::MatrixXd& z, const Eigen::VectorXd& mean, double hullMargin);

struct EstimateErrors {
    std::vector<double> Standard;    // both parts
    std::vector<double> MonteCarlo;  // the Monte Carlo part alone
};

// In the columns' own units: the inverse of the importance-weighted covariance at the estimate,
// plus the Monte Carlo variance of the estimate (that inverse around MeanVariance).
EstimateErrors ErrorsAtEstimate(const ScaledSample& sample, const Eigen::VectorXd& weights);

// The next interval between samples: the steps per independent sample (the longest time of this
// sample by its interval) that give `targetEffectiveSize` in `samples` networks, within half and
// twice the last interval (the estimate of a time is itself noisy), at least `minInterval`, and at
// most `maxInterval` (a chain near a degenerate model mixes ever slower).
std::int64_t NextInterval(double longestTime, std::int64_t interval, double targetEffectiveSize, std::int64_t samples,
                          std::int64_t minInterval, std::int64_t maxInterval);

}  // namespace vellamy

#include "fit/McmleFit.h"

#include <algorithm>
#include <cmath>

#include "fit/ChiSquare.h"
#include "fit/ConvexHull.h"
#include "progress/Progress.h"
#include "random/Random.h"

namespace vellamy {
namespace {

using Eigen::Index;
using Eigen::MatrixXd;
using Eigen::VectorXd;

constexpr std::int64_t kMinInterval = 64;
constexpr std::int64_t kBurnInIntervals = 16;
constexpr std::int64_t kMaxIntervalGrowth = 64;

// The maximiser of eta . target - log mean exp(eta . z_m) by Newton's method with backtracking:
// concave, and bounded above when the target lies inside the hull of the rows. Leaves the
// normalised weights exp(eta . z_m) / sum at the maximum in `weights`.
VectorXd MaximiseRatio(const MatrixXd& z, const VectorXd& target, VectorXd& weights) {
    const Index m = z.rows();
    VectorXd eta = VectorXd::Zero(z.cols());
    const auto value = [&](const VectorXd& at, VectorXd* w) {
        const VectorXd exponent = z * at;
        const double top = exponent.maxCoeff();
        const VectorXd e = (exponent.array() - top).exp();
        const double sum = e.sum();
        if (w) *w = e / sum;
        return at.dot(target) - (top + std::log(sum / static_cast<double>(m)));
    };
    double current = value(eta, &weights);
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

// The weighted covariance of the rows.
MatrixXd WeightedCovariance(const MatrixXd& z, const VectorXd& weights) {
    const VectorXd mean = z.transpose() * weights;
    const MatrixXd centred = z.rowwise() - mean.transpose();
    return centred.transpose() * weights.asDiagonal() * centred;
}

}  // namespace

std::string MleDoesNotExist(const std::vector<std::int64_t>& observed, const std::vector<std::string>& names,
                            std::int32_t nodeCount) {
    const std::int64_t dyads = static_cast<std::int64_t>(nodeCount) * (nodeCount - 1) / 2;
    if (dyads == 0) return "The maximum-likelihood estimate does not exist: a network of one node has no dyad";
    if (!observed.empty() && observed[0] == dyads)
        return "The maximum-likelihood estimate does not exist: the network is complete, every statistic at its "
               "most, so the estimates would run off to infinity";
    std::string zero;
    for (std::size_t k = 0; k < observed.size(); ++k)
        if (observed[k] == 0) zero += (zero.empty() ? "" : ", ") + names[k];
    if (zero.empty()) return {};
    return "The maximum-likelihood estimate does not exist: the network has no " + zero +
           ", the least any network can have, so the estimate of " + zero + " would run off to minus infinity";
}

McmleFit FitMaximumLikelihood(const TStaticSocioNet& observed, const McmleModel& model,
                              const std::vector<double>& start, std::uint64_t seed, const McmleSettings& settings,
                              Progress& progress) {
    McmleFit fit;
    const std::vector<std::int64_t> statistics = model.Count(observed);
    fit.NotFitted = MleDoesNotExist(statistics, model.Names(), observed.NodeCount);
    if (!fit.NotFitted.empty()) return fit;

    const Index p = model.Size();
    const double quantile = ChiSquareQuantile(settings.Confidence, static_cast<int>(p));
    std::vector<double> theta = start;
    McmleSampling sampling;
    sampling.Chains = settings.Chains;
    sampling.Proposal = settings.Proposal;
    // The effective size at which a sample drawn at the estimate itself passes the test nine
    // times in ten: the Mahalanobis length of its mean's error is below the 90 % point of its
    // chi distribution, and the confidence radius adds the 99 % point.
    const double target =
        settings.TargetEffectiveSize > 0
            ? settings.TargetEffectiveSize
            : std::pow((std::sqrt(ChiSquareQuantile(0.9, static_cast<int>(p))) + std::sqrt(quantile)) /
                           settings.Tolerance,
                       2);
    const std::int64_t samples =
        std::max<std::int64_t>(settings.SampleSize, static_cast<std::int64_t>(std::ceil(2 * target)));
    // A tie/no-tie chain on a sparse network renews its ties in about 2E steps (E the ties), and
    // samples some 4E steps apart are nearly independent.
    sampling.Interval =
        settings.FirstInterval > 0
            ? settings.FirstInterval
            : std::max<std::int64_t>(kMinInterval, static_cast<std::int64_t>(std::ceil(
                                                       4.0 * static_cast<double>(observed.Adjacency.TieCount()) *
                                                       target / static_cast<double>(samples))));
    // A chain near a degenerate model mixes ever slower; its interval stops growing here.
    const std::int64_t firstInterval = sampling.Interval;
    for (std::int32_t iteration = 1; iteration <= settings.MaxIterations; ++iteration) {
        progress.CheckStop();
        fit.Iterations = iteration;
        sampling.BurnIn = kBurnInIntervals * sampling.Interval;
        sampling.SamplesPerChain = std::max<std::int64_t>(2, (samples + settings.Chains - 1) / settings.Chains);
        ProgressShare share(progress, 0);
        const McmleSample sample = DrawMcmleSample(observed, statistics, model, theta, sampling,
                                                   UnitSeed(seed, static_cast<std::uint64_t>(iteration)),
                                                   settings.Jobs, share);
        fit.Steps += sample.Steps;
        const auto m = static_cast<double>(sample.Differences.rows());

        // On the columns scaled to unit standard deviation: the statistics differ by orders of
        // magnitude (ties against 2-stars), which the solves and the hull's tolerances dislike.
        const VectorXd mean = sample.Differences.colwise().mean().transpose();
        const MatrixXd centred = sample.Differences.rowwise() - mean.transpose();
        const VectorXd sd = (centred.array().square().colwise().sum() / m).sqrt().transpose();
        std::string constant;
        for (Index k = 0; k < p; ++k)
            if (!(sd(k) > 0)) constant += (constant.empty() ? "" : ", ") + model.Names()[static_cast<std::size_t>(k)];
        if (!constant.empty()) {
            fit.NotFitted = "The sampled networks of iteration " + std::to_string(iteration) + " all have the same " +
                            constant + ": the model is degenerate near these estimates";
            fit.Estimates.clear();
            return fit;
        }
        const MatrixXd z = sample.Differences * sd.cwiseInverse().asDiagonal();
        const VectorXd zMean = mean.cwiseQuotient(sd);
        const MatrixXd covariance = (centred * sd.cwiseInverse().asDiagonal()).transpose() *
                                    (centred * sd.cwiseInverse().asDiagonal()) / m;
        const VectorXd times = AutocorrelationTimes(sample.Differences, sample.Chains);
        fit.EffectiveSize = m / times.maxCoeff();
        // The Monte Carlo variance of the sample's mean: each pair of columns' covariance
        // scaled by their autocorrelation times.
        MatrixXd meanVariance = covariance;
        for (Index a = 0; a < p; ++a)
            for (Index b = 0; b < p; ++b) meanVariance(a, b) *= std::sqrt(times(a) * times(b)) / m;

        // The confidence test: |L^-1 mean| + sqrt(quantile * largest eigenvalue of
        // L^-1 V L^-T) bounds the Mahalanobis length of every mean in the confidence region.
        const Eigen::LLT<MatrixXd> cholesky(covariance);
        bool converged = false;
        double distance = std::numeric_limits<double>::infinity();
        if (cholesky.info() == Eigen::Success) {
            const MatrixXd lower = cholesky.matrixL();
            distance = lower.triangularView<Eigen::Lower>().solve(zMean).norm();
            const MatrixXd half = lower.triangularView<Eigen::Lower>().solve(meanVariance);
            const MatrixXd scaled = lower.triangularView<Eigen::Lower>().solve(half.transpose());
            const Eigen::SelfAdjointEigenSolver<MatrixXd> eigen(scaled, Eigen::EigenvaluesOnly);
            const double radius = std::sqrt(quantile * std::max(0.0, eigen.eigenvalues().maxCoeff()));
            converged = distance + radius <= settings.Tolerance;
        } else {
            fit.NotFitted = "The sampled statistics of iteration " + std::to_string(iteration) +
                            " are linearly dependent: the model is degenerate near these estimates";
            fit.Estimates.clear();
            return fit;
        }

        const double length = HullStepLength(z, VectorXd::Zero(p), settings.HullMargin);
        VectorXd weights;
        const VectorXd eta = MaximiseRatio(z, (1 - length) * zMean, weights);
        for (Index k = 0; k < p; ++k) theta[static_cast<std::size_t>(k)] += eta(k) / sd(k);
        for (double value : theta)
            if (!std::isfinite(value)) {
                fit.NotFitted = "The estimates ran off to infinity at iteration " + std::to_string(iteration) +
                                ": the maximum-likelihood estimate may not exist";
                return fit;
            }

        const bool last = converged || iteration == settings.MaxIterations;
        if (last) {
            const MatrixXd information = WeightedCovariance(z, weights);
            const MatrixXd inverse = information.ldlt().solve(MatrixXd::Identity(p, p));
            const MatrixXd monteCarlo = inverse * meanVariance * inverse;
            fit.Estimates = theta;
            fit.StandardErrors.resize(static_cast<std::size_t>(p));
            fit.MonteCarloErrors.resize(static_cast<std::size_t>(p));
            for (Index k = 0; k < p; ++k) {
                fit.StandardErrors[static_cast<std::size_t>(k)] = std::sqrt(inverse(k, k) + monteCarlo(k, k)) / sd(k);
                fit.MonteCarloErrors[static_cast<std::size_t>(k)] = std::sqrt(monteCarlo(k, k)) / sd(k);
            }
            fit.Converged = converged;
            if (!converged)
                fit.Warnings.push_back("Not converged in " + std::to_string(settings.MaxIterations) +
                                       " iterations: the last estimates are kept");
            break;
        }
        // The next interval aims at the target from this sample's autocorrelation, within half
        // and twice the last: the estimate of a time is itself noisy.
        const double stepsPerIndependent = times.maxCoeff() * static_cast<double>(sampling.Interval);
        const double next = stepsPerIndependent * target / static_cast<double>(samples);
        sampling.Interval = std::clamp<std::int64_t>(
            static_cast<std::int64_t>(std::ceil(std::clamp(next, 0.5 * static_cast<double>(sampling.Interval),
                                                           2.0 * static_cast<double>(sampling.Interval)))),
            kMinInterval, kMaxIntervalGrowth * firstInterval);
        progress.Set(std::min(0.95, static_cast<double>(iteration) / 10));
    }
    progress.Set(1);
    return fit;
}

}  // namespace vellamy

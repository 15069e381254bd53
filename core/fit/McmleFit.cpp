/*
 * Runs the Monte Carlo maximum-likelihood fit. Observed statistics at which no estimate exists are
 * refused first. Each iteration then draws networks at the current estimates, scales the sample,
 * tests convergence and moves the estimates by a Geyer–Thompson ratio step. The sampling plan
 * fixes the sample size and first interval from the tolerance and confidence, and the interval is
 * retuned after every iteration. Errors are computed only on the iteration that converges or is
 * the last.
 */
#include "fit/McmleFit.h"

#include <algorithm>
#include <cmath>

#include "fit/ChiSquare.h"
#include "fit/McmleSteps.h"
#include "progress/Progress.h"
#include "random/Random.h"

namespace vellamy {
namespace {

using Eigen::Index;

// The interval never drops below 64, burn-in is 16 intervals, and the interval grows to at most 64
// times the first.
constexpr std::int64_t kMinInterval = 64;
constexpr std::int64_t kBurnInIntervals = 16;
constexpr std::int64_t kMaxIntervalGrowth = 64;

// How large each iteration's sample is, and how far apart its first networks lie.
struct SamplingPlan {
    double TargetEffectiveSize = 0;
    std::int64_t Samples = 0;
    std::int64_t FirstInterval = 0;
};

SamplingPlan PlanSampling(const McmleSettings& settings, Index p, double quantile, std::int64_t ties) {
    SamplingPlan plan;
    // The effective size at which a sample drawn at the estimate itself passes the test nine
    // times in ten: the Mahalanobis length of its mean's error is below the 90 % point of its
    // chi distribution, and the confidence radius adds the 99 % point.
    plan.TargetEffectiveSize =
        settings.TargetEffectiveSize > 0
            ? settings.TargetEffectiveSize
            : std::pow((std::sqrt(ChiSquareQuantile(0.9, static_cast<int>(p))) + std::sqrt(quantile)) /
                           settings.Tolerance,
                       2);
    // The sample holds at least twice the target effective size, and never fewer than SampleSize.
    plan.Samples = std::max<std::int64_t>(settings.SampleSize,
                                          static_cast<std::int64_t>(std::ceil(2 * plan.TargetEffectiveSize)));
    // A tie/no-tie chain on a sparse network renews its ties in about 2E steps (E the ties), and
    // samples some 4E steps apart are nearly independent.
    plan.FirstInterval =
        settings.FirstInterval > 0
            ? settings.FirstInterval
            : std::max<std::int64_t>(kMinInterval,
                                     static_cast<std::int64_t>(std::ceil(4.0 * static_cast<double>(ties) *
                                                                         plan.TargetEffectiveSize /
                                                                         static_cast<double>(plan.Samples))));
    return plan;
}

}  // namespace

std::string MleDoesNotExist(const std::vector<std::int64_t>& observed, const std::vector<std::string>& names,
                            std::int32_t nodeCount) {
    // n(n − 1)/2 undirected dyads; 0 for one node.
    const std::int64_t dyads = static_cast<std::int64_t>(nodeCount) * (nodeCount - 1) / 2;
    if (dyads == 0) return "The maximum-likelihood estimate does not exist: a network of one node has no dyad";
    // The first statistic equal to the dyad count means every dyad holds a tie.
    if (!observed.empty() && observed[0] == dyads)
        return "The maximum-likelihood estimate does not exist: the network is complete, every statistic at its "
               "most, so the estimates would run off to infinity";
    std::string zero;
    // Every statistic observed at 0 is named, comma-separated, in model order.
    for (std::size_t k = 0; k < observed.size(); ++k)
        if (observed[k] == 0) zero += (zero.empty() ? "" : ", ") + names[k];
    // An empty text means the fit goes ahead; callers test NotFitted for emptiness.
    if (zero.empty()) return {};
    return "The maximum-likelihood estimate does not exist: the network has no " + zero +
           ", the least any network can have, so the estimate of " + zero + " would run off to minus infinity";
}

McmleFit FitMaximumLikelihood(const TStaticSocioNet& observed, const McmleModel& model,
                              const std::vector<double>& start, std::uint64_t seed, const McmleSettings& settings,
                              Progress& progress) {
    // Counts the observed statistics with the model, then delegates.
    return FitMaximumLikelihood(observed, model.Count(observed), model, start, seed, settings, progress);
}

McmleFit FitMaximumLikelihood(const TStaticSocioNet& observed, const std::vector<std::int64_t>& statistics,
                              const McmleModel& model, const std::vector<double>& start, std::uint64_t seed,
                              const McmleSettings& settings, Progress& progress, SpareWorkers* spare) {
    McmleFit fit;
    fit.NotFitted = MleDoesNotExist(statistics, model.Names(), observed.NodeCount);
    if (!fit.NotFitted.empty()) return fit;

    const Index p = model.Size();
    // This quantile serves both the sampling plan and every convergence test.
    const double quantile = ChiSquareQuantile(settings.Confidence, static_cast<int>(p));
    const SamplingPlan plan = PlanSampling(settings, p, quantile, observed.Adjacency.TieCount());
    std::vector<double> theta = start;
    McmleSampling sampling;
    sampling.Chains = settings.Chains;
    sampling.Proposal = settings.Proposal;
    sampling.Interval = plan.FirstInterval;
    for (std::int32_t iteration = 1; iteration <= settings.MaxIterations; ++iteration) {
        progress.CheckStop();
        fit.Iterations = iteration;
        // Burn-in follows the interval, which changes between iterations.
        sampling.BurnIn = kBurnInIntervals * sampling.Interval;
        // Ceiling division. For example, 2000 samples over 3 chains give 667 per chain, and never
        // fewer than 2.
        sampling.SamplesPerChain = std::max<std::int64_t>(2, (plan.Samples + settings.Chains - 1) / settings.Chains);
        ProgressShare share(progress, 0);
        // Each iteration draws from a seed derived from the fit's seed and the iteration number.
        const McmleSample sample = DrawMcmleSample(observed, statistics, model, theta, sampling,
                                                   UnitSeed(seed, static_cast<std::uint64_t>(iteration)),
                                                   settings.Jobs, share, spare);
        fit.Steps += sample.Steps;
        const ScaledSample scaled = ScaleSample(sample);
        const std::string constant = ConstantColumns(scaled, model.Names());
        // A statistic constant over the sample has no spread to scale or invert, so the fit stops.
        if (!constant.empty()) {
            fit.NotFitted = "The sampled networks of iteration " + std::to_string(iteration) + " all have the same " +
                            constant + ": the model is degenerate near these estimates";
            fit.Estimates.clear();
            return fit;
        }
        fit.EffectiveSize = scaled.EffectiveSize;
        const Convergence convergence = TestConvergence(scaled, quantile, settings.Tolerance);
        if (convergence == Convergence::Dependent) {
            fit.NotFitted = "The sampled statistics of iteration " + std::to_string(iteration) +
                            " are linearly dependent: the model is degenerate near these estimates";
            fit.Estimates.clear();
            return fit;
        }

        const RatioStep step = GeyerThompsonStep(scaled.Z, scaled.Mean, settings.HullMargin);
        // The step is taken on standardised statistics, so each component is divided by its
        // column's standard deviation to return to the model's scale.
        for (Index k = 0; k < p; ++k) theta[static_cast<std::size_t>(k)] += step.Eta(k) / scaled.Sd(k);
        for (double value : theta)
            if (!std::isfinite(value)) {
                fit.NotFitted = "The estimates ran off to infinity at iteration " + std::to_string(iteration) +
                                ": the maximum-likelihood estimate may not exist";
                return fit;
            }

        const bool converged = convergence == Convergence::Reached;
        // The last iteration keeps its estimates and errors even without convergence, with a
        // warning.
        if (converged || iteration == settings.MaxIterations) {
            EstimateErrors errors = ErrorsAtEstimate(scaled, step.Weights);
            fit.Estimates = theta;
            fit.StandardErrors = std::move(errors.Standard);
            fit.MonteCarloErrors = std::move(errors.MonteCarlo);
            fit.Converged = converged;
            if (!converged)
                fit.Warnings.push_back("Not converged in " + std::to_string(settings.MaxIterations) +
                                       " iterations: the last estimates are kept");
            break;
        }
        // The new interval comes from the largest of the sampled statistics' Times, bounded by
        // kMinInterval and 64 times the first interval.
        sampling.Interval = NextInterval(scaled.Times.maxCoeff(), sampling.Interval, plan.TargetEffectiveSize,
                                         plan.Samples, kMinInterval, kMaxIntervalGrowth * plan.FirstInterval);
        // Progress reaches 0.95 at iteration 10 and stays there until the fit ends.
        progress.Set(std::min(0.95, static_cast<double>(iteration) / 10));
    }
    progress.Set(1);
    return fit;
}

}  // namespace vellamy

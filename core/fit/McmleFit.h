#pragma once
// Monte Carlo maximum likelihood of one network (Geyer and Thompson 1992; Hummel, Hunter and
// Handcock 2012), the method statnet's ergm uses by default:
//   each iteration draws a sample of networks at the current estimate (McmleSample.h), and
//   moves to the maximum of the sample's approximation of the log-likelihood ratio,
//       l(theta) - l(theta_t) ~ (theta - theta_t) . s_obs - log mean_m exp((theta - theta_t) . s_m),
//   towards a target that the sample can vouch for: the observed statistics when they lie in
//   the sample's convex hull (with a margin), else the point on the way from the sample's mean
//   to them that does;
//   it ends when the sample's mean lies within Tolerance standard deviations (by the
//   statistics' own covariance) of the observed statistics with Confidence: the confidence
//   region of the mean, from the Monte Carlo variance of the sample's mean, lies wholly inside
//   that tolerance region (a Hotelling-type test, as ergm's "confidence" termination);
//   the interval between samples follows the sample's effective size, and the burn-in is 16
//   intervals (as ergm's defaults).
// The standard errors are the inverse of the sampled statistics' covariance at the estimate
// (importance-weighted from the last sample) plus the Monte Carlo variance of the estimate
// (the inverse covariance around the variance of the sample's mean), as ergm's MCMC.addto.se.
#include <cstdint>
#include <string>
#include <vector>

#include "fit/McmleModel.h"
#include "fit/McmleSample.h"
#include "net/TStaticSocioNet.h"

namespace vellamy {

class Progress;
class SpareWorkers;

struct McmleSettings {
    std::int32_t MaxIterations = 60;
    std::int32_t Chains = 8;            // per iteration; the sample does not depend on the workers
    std::int64_t SampleSize = 1024;     // networks per iteration, before a boost
    // Of a sample (its least effective column); 0: the size at which a sample drawn at the
    // estimate passes the test nine times in ten (383 for three parameters).
    double TargetEffectiveSize = 0;
    double Confidence = 0.99;
    double Tolerance = 0.3;
    double HullMargin = 0.05;
    std::int64_t FirstInterval = 0;     // 0: the observed tie count, at least 1024
    ToggleType Proposal = ToggleType::TieNoTie;
    std::int32_t Jobs = 1;              // the most workers on one network's chains
};

struct McmleFit {
    // By the model's parameters; empty when not fitted.
    std::vector<double> Estimates;
    std::vector<double> StandardErrors;    // both parts
    std::vector<double> MonteCarloErrors;  // the Monte Carlo part alone
    std::int32_t Iterations = 0;
    bool Converged = false;
    std::string NotFitted;  // why there is no estimate (the MLE does not exist ...); empty when fitted
    std::int64_t Steps = 0;        // sampler steps of every chain of every iteration
    double EffectiveSize = 0;      // of the last sample
    std::vector<std::string> Warnings;
};

// Why the maximum-likelihood estimate of the model cannot exist for these observed statistics,
// or empty: a count at 0 (every column counts structures, so 0 is the least any network gives,
// and its parameter would run off to minus infinity) or a complete network (every count at its
// most).
std::string MleDoesNotExist(const std::vector<std::int64_t>& observed, const std::vector<std::string>& names,
                            std::int32_t nodeCount);

// Fits from `start` (the pseudo-likelihood estimate). Iteration t draws from UnitSeed(seed, t).
McmleFit FitMaximumLikelihood(const TStaticSocioNet& observed, const McmleModel& model,
                              const std::vector<double>& start, std::uint64_t seed, const McmleSettings& settings,
                              Progress& progress);
// The same with the observed network's statistics, model.Count(observed), counted already (a
// full count: a batch counts each network once); the chains run on Jobs workers, borrowed from
// `spare` when it is given (DrawMcmleSample).
McmleFit FitMaximumLikelihood(const TStaticSocioNet& observed, const std::vector<std::int64_t>& statistics,
                              const McmleModel& model, const std::vector<double>& start, std::uint64_t seed,
                              const McmleSettings& settings, Progress& progress, SpareWorkers* spare = nullptr);

}  // namespace vellamy

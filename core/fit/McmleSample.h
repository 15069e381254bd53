#pragma once
// The sample of one iteration of a maximum-likelihood fit: several chains of tie/no-tie steps
// (or single toggles), each from the observed network, on the workers; the statistics of every
// sampled network less the observed ones. Chain c of a sample drawn from seed s draws from
// UnitSeed(s, c), so the sample is the same on any number of workers.
//
// The chains run on the calling thread and on up to jobs - 1 more: borrowed from `spare` when
// it is given (the workers of a batch that have no network left), else started for the sample.
#include <cstdint>
#include <vector>

#include <Eigen/Dense>

#include "fit/McmleModel.h"
#include "net/TStaticSocioNet.h"
#include "sim/MetropolisSampler.h"

namespace vellamy {

class Progress;
class SpareWorkers;

struct McmleSampling {
    std::int32_t Chains = 8;
    std::int64_t SamplesPerChain = 128;
    std::int64_t Interval = 1024;  // steps between two samples of a chain
    std::int64_t BurnIn = 16384;   // steps before a chain's first sample
    ToggleType Proposal = ToggleType::TieNoTie;
};

struct McmleSample {
    // Row c * SamplesPerChain + s: sample s of chain c, its statistics less the observed.
    Eigen::MatrixXd Differences;
    std::int32_t Chains = 0;
    std::int64_t Steps = 0;  // steps of every chain, burn-in included
};

McmleSample DrawMcmleSample(const TStaticSocioNet& observed, const std::vector<std::int64_t>& observedStatistics,
                            const McmleModel& model, const std::vector<double>& theta, const McmleSampling& sampling,
                            std::uint64_t seed, std::int32_t jobs, Progress& progress,
                            SpareWorkers* spare = nullptr);

// Each column's integrated autocorrelation time in samples (at least 1), from the
// autocovariances pooled over the chains (about the grand mean) and summed by Geyer's initial
// positive sequence: a column constant within each chain (the chains apart) has the chains'
// length as its time. A column that does not vary at all has time 1.
Eigen::VectorXd AutocorrelationTimes(const Eigen::MatrixXd& samples, std::int32_t chains);

}  // namespace vellamy

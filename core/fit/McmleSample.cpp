/*
 * Draws one iteration's sample by running separate Metropolis chains from the observed network and
 * recording, every Interval steps after a burn-in, the running statistics less the observed ones;
 * it also estimates each column's autocorrelation time from such a sample. Each chain keeps its
 * statistics current by adding the model's change after each recorded toggle, starting from the
 * observed counts passed in, instead of recounting the network. Each chain writes only its own
 * block of rows in Differences.
 */
#include "fit/McmleSample.h"

#include <algorithm>

#include "parallel/SpareWorkers.h"
#include "progress/Progress.h"
#include "random/Random.h"

namespace vellamy {

McmleSample DrawMcmleSample(const TStaticSocioNet& observed, const std::vector<std::int64_t>& observedStatistics,
                            const McmleModel& model, const std::vector<double>& theta, const McmleSampling& sampling,
                            std::uint64_t seed, std::int32_t jobs, Progress& progress,
                            SpareWorkers* spare) {
    const auto p = static_cast<Eigen::Index>(model.Size());
    const std::int64_t perChain = sampling.SamplesPerChain;
    McmleSample sample;
    sample.Chains = sampling.Chains;
    sample.Differences.resize(static_cast<Eigen::Index>(sampling.Chains * perChain), p);
    sample.Steps = sampling.Chains * (sampling.BurnIn + perChain * sampling.Interval);
    const ModelTerms terms = model.SamplerModel(theta, observed.NodeCount, observed.AttributeCount);
    // Without a pool to borrow from, a local one with jobs - 1 workers is made, the calling thread
    // taking the remaining job; jobs below 1 count as 1.
    SpareWorkers own;
    if (!spare) {
        own.Add(std::max(jobs, 1) - 1);
        spare = &own;
    }
    const double span = 1.0 / static_cast<double>(sampling.Chains);
    RunBlocks(sampling.Chains, std::max(jobs, 1), spare, progress, [&](std::int64_t block, std::int32_t) {
        // Blocks count from 0 and chains from 1, so chain c draws from UnitSeed(seed, c) whichever
        // worker runs it.
        const std::int64_t c = block + 1;
        ProgressShare share(progress, span);
        TStaticSocioNet net = observed;
        MetropolisSampler sampler(terms);
        RandomGenerator rng(UnitSeed(seed, static_cast<std::uint64_t>(c)));
        std::vector<std::int64_t> statistics = observedStatistics;
        std::vector<std::int64_t> change(statistics.size());
        // Adds the signed changes of the latest toggle to the chain's running statistics; in the
        // single-toggle branch it runs only when sampler.Toggled is set.
        const auto track = [&](const MetropolisSampler& step) {
            model.Changes(step.Changes(), step.EdgeChange, change.data());
            for (std::size_t k = 0; k < change.size(); ++k) statistics[k] += change[k];
        };
        // Steps in blocks, so that a stop is seen within a few milliseconds.
        constexpr std::int64_t kBlock = 1 << 16;
        const auto run = [&](std::int64_t steps) {
            while (steps > 0) {
                share.CheckStop();
                const std::int64_t now = std::min(steps, kBlock);
                if (sampling.Proposal == ToggleType::TieNoTie) {
                    sampler.TieNoTieSteps(net, rng, now, track);
                } else {
                    for (std::int64_t s = 0; s < now; ++s) {
                        sampler.Step(sampling.Proposal, net, rng);
                        if (sampler.Toggled) track(sampler);
                    }
                }
                steps -= now;
            }
        };
        run(sampling.BurnIn);
        // Chain c fills rows from (c - 1) * perChain on: with 128 samples per chain, chain 3 fills
        // rows 256 to 383.
        const Eigen::Index first = static_cast<Eigen::Index>((c - 1) * perChain);
        for (std::int64_t s = 0; s < perChain; ++s) {
            run(sampling.Interval);
            for (Eigen::Index k = 0; k < p; ++k)
                sample.Differences(first + s, k) =
                    static_cast<double>(statistics[static_cast<std::size_t>(k)] - observedStatistics[static_cast<std::size_t>(k)]);
            // The chain's progress share advances once per recorded sample, not per step.
            share.Set(static_cast<double>(s + 1) / static_cast<double>(perChain));
        }
    });
    return sample;
}

Eigen::VectorXd AutocorrelationTimes(const Eigen::MatrixXd& samples, std::int32_t chains) {
    const Eigen::Index p = samples.cols(), perChain = samples.rows() / chains;
    Eigen::VectorXd times = Eigen::VectorXd::Ones(p);
    for (Eigen::Index k = 0; k < p; ++k) {
        const Eigen::VectorXd column = samples.col(k);
        const double mean = column.mean();
        const auto lagCovariance = [&](Eigen::Index lag) {
            double sum = 0;
            for (std::int32_t c = 0; c < chains; ++c) {
                const Eigen::Index base = c * perChain;
                for (Eigen::Index s = 0; s + lag < perChain; ++s)
                    sum += (column(base + s) - mean) * (column(base + s + lag) - mean);
            }
            // Every lag divides by the full count chains * perChain rather than by its number of
            // pairs.
            return sum / static_cast<double>(chains * perChain);
        };
        const double variance = lagCovariance(0);
        // A column with zero variance, or a NaN variance, keeps its time of 1.
        if (!(variance > 0)) continue;
        // Pairs of lags while their sum stays positive (Geyer 1992).
        double sum = -variance;
        for (Eigen::Index lag = 0; lag + 1 < perChain; lag += 2) {
            const double pair = lagCovariance(lag) + lagCovariance(lag + 1);
            if (pair <= 0) break;
            sum += 2 * pair;
        }
        // Times below 1 are raised to 1, so the effective size never exceeds the row count.
        times(k) = std::max(1.0, sum / variance);
    }
    return times;
}

}  // namespace vellamy

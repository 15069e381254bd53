#pragma once
// Goodness of fit of an estimate, as statnet's gof(): networks simulated from the estimate
// (tie/no-tie chains from the observed network, on the workers) against the observed one, in
// the distributions of GofDistributions.h and the model's own statistics. Per value: the observed
// count, the simulated mean, the 2.5 % and 97.5 % points (R's default quantile, type 7) and the
// Monte Carlo p-value, twice the smaller share of simulated values at or beyond the observed one
// (at most 1).
#include <cstdint>
#include <string>
#include <vector>

#include "fit/McmleModel.h"
#include "net/TStaticSocioNet.h"

namespace vellamy {

class Progress;

struct GofSettings {
    std::int32_t Networks = 100;
    std::int32_t Chains = 4;          // the networks are shared out in chain order
    std::int64_t Interval = 0;        // 0: four steps a tie, at least 1024
    std::int32_t Jobs = 1;
    // Above this many nodes the distances come from breadth-first searches from SourceCount
    // source nodes drawn from the seed (the same for every network), not from every node.
    std::int32_t AllSourcesUpTo = 5000;
    std::int32_t SourceCount = 1000;
};

struct GofRow {
    std::string Statistic;  // "degree", "esp", "distance", "model"
    std::string Value;      // the degree, partner count or distance ("unreachable"), or the term's name
    std::int64_t Observed = 0;
    double Mean = 0, Low = 0, High = 0, PValue = 1;
};

struct GofResult {
    std::vector<GofRow> Rows;
    std::int32_t Networks = 0;
    std::int32_t Sources = 0;  // 0: distances from every node
    std::int64_t Steps = 0;
};

// Chain c draws from UnitSeed(seed, c); the distance sources from UnitSeed(seed, 0).
GofResult GoodnessOfFit(const TStaticSocioNet& observed, const McmleModel& model, const std::vector<double>& theta,
                        std::uint64_t seed, const GofSettings& settings, Progress& progress);

// The row of one value from the observed value and the simulated ones.
GofRow SummariseValue(std::string statistic, std::string value, std::int64_t observed,
                      std::vector<std::int64_t> simulated);

}  // namespace vellamy

/*
 * Simulates networks from an estimate and turns each distribution value into a row comparing the
 * observed network with the simulated ones. GoodnessOfFit draws the distance sources once and runs
 * the chains on the workers through RunUnits. Each chain copies the observed network, burns in for
 * 16 intervals, then stores one summary per interval into its own fixed slots of `simulated`. The
 * observed network is then summarised with the same sources, and AddDistribution and
 * SummariseValue add rows in the order degree, esp, distance, unreachable, model terms.
 */
#include "gof/GoodnessOfFit.h"

#include <algorithm>
#include <cmath>

#include "gof/GofDistributions.h"
#include "parallel/UnitRunner.h"
#include "progress/Progress.h"
#include "random/Random.h"
#include "sim/MetropolisSampler.h"

namespace vellamy {
namespace {

// What one network gives.
struct NetworkSummary {
    std::vector<std::int64_t> Degree, SharedPartners;
    GeodesicDistribution Distances;
    std::vector<std::int64_t> Model;
};

// One sources list serves the observed and every simulated network, so their distance counts cover
// the same pairs.
NetworkSummary Summarise(const TStaticSocioNet& net, const McmleModel& model, const std::vector<NodeId>& sources) {
    return {DegreeDistribution(net.Adjacency), SharedPartnerDistribution(net.Adjacency),
            GeodesicDistances(net.Adjacency, sources), model.Count(net)};
}

// R's type 7: h = (n-1)p, interpolated between positions floor(h) and floor(h)+1. For n = 100 and
// p = 0.025, h = 2.475 and the result is sorted[2] + 0.475 × (sorted[3] - sorted[2]). For n = 1,
// high clamps to 0. The caller never passes an empty vector.
double Quantile(const std::vector<std::int64_t>& sorted, double p) {
    const double h = static_cast<double>(sorted.size() - 1) * p;
    const auto low = static_cast<std::size_t>(std::floor(h));
    const std::size_t high = std::min(low + 1, sorted.size() - 1);
    return static_cast<double>(sorted[low]) +
           (h - static_cast<double>(low)) * static_cast<double>(sorted[high] - sorted[low]);
}

// Distributions end at each network's own largest index, so a missing index counts as 0.
std::int64_t At(const std::vector<std::int64_t>& counts, std::size_t index) {
    return index < counts.size() ? counts[index] : 0;
}

// Rows of a distribution by index from `first` to the largest index any network reaches.
template <class Get>
void AddDistribution(std::vector<GofRow>& rows, const char* statistic, std::size_t first, const NetworkSummary& observed,
                     const std::vector<NetworkSummary>& simulated, Get get) {
    // The row range reaches the longest vector among all networks, so each index any network
    // reaches gets a row. Distance starts at 1 because Counts[0] is unused.
    std::size_t size = get(observed).size();
    for (const NetworkSummary& s : simulated) size = std::max(size, get(s).size());
    for (std::size_t v = first; v < size; ++v) {
        std::vector<std::int64_t> values;
        values.reserve(simulated.size());
        for (const NetworkSummary& s : simulated) values.push_back(At(get(s), v));
        rows.push_back(SummariseValue(statistic, std::to_string(v), At(get(observed), v), std::move(values)));
    }
}

}  // namespace

GofRow SummariseValue(std::string statistic, std::string value, std::int64_t observed,
                      std::vector<std::int64_t> simulated) {
    GofRow row;
    row.Statistic = std::move(statistic);
    row.Value = std::move(value);
    row.Observed = observed;
    // With no simulated values the row keeps Mean, Low and High at 0 and PValue at 1.
    if (simulated.empty()) return row;
    std::sort(simulated.begin(), simulated.end());
    double sum = 0;
    std::int64_t atOrAbove = 0, atOrBelow = 0;
    for (std::int64_t x : simulated) {
        sum += static_cast<double>(x);
        // Ties count on both sides. Observed 5 against {3, 5, 5, 8} gives 3 and 3, so p = min(1,
        // 6/4) = 1. Observed 10 against {1, 2, 3, 4} gives p = 0.
        atOrAbove += x >= observed ? 1 : 0;
        atOrBelow += x <= observed ? 1 : 0;
    }
    const auto k = static_cast<double>(simulated.size());
    row.Mean = sum / k;
    row.Low = Quantile(simulated, 0.025);
    row.High = Quantile(simulated, 0.975);
    row.PValue = std::min(1.0, 2 * static_cast<double>(std::min(atOrAbove, atOrBelow)) / k);
    return row;
}

GofResult GoodnessOfFit(const TStaticSocioNet& observed, const McmleModel& model, const std::vector<double>& theta,
                        std::uint64_t seed, const GofSettings& settings, Progress& progress) {
    GofResult result;
    result.Networks = settings.Networks;
    std::vector<NodeId> sources;
    // Up to AllSourcesUpTo nodes, sources stays empty (every node) and Sources stays 0.
    if (observed.NodeCount > settings.AllSourcesUpTo) {
        // Distinct sources by a partial shuffle of the nodes.
        RandomGenerator rng(UnitSeed(seed, 0));
        std::vector<NodeId> nodes(static_cast<std::size_t>(observed.NodeCount));
        // Node ids run 1..NodeCount.
        for (std::size_t v = 0; v < nodes.size(); ++v) nodes[v] = static_cast<NodeId>(v + 1);
        const auto count = static_cast<std::size_t>(std::min(settings.SourceCount, observed.NodeCount));
        for (std::size_t s = 0; s < count; ++s)
            std::swap(nodes[s], nodes[s + static_cast<std::size_t>(rng.UniformInt(nodes.size() - s))]);
        sources.assign(nodes.begin(), nodes.begin() + static_cast<std::ptrdiff_t>(count));
        // Sorted, so the searches run in node order whatever the shuffle gave.
        std::sort(sources.begin(), sources.end());
        result.Sources = static_cast<std::int32_t>(count);
    }
    // For 300 ties the interval is max(1024, 1200) = 1200; for 100 ties it is 1024.
    const std::int64_t interval = settings.Interval > 0
                                      ? settings.Interval
                                      : std::max<std::int64_t>(1024, 4 * observed.Adjacency.TieCount());
    // Clamped to 1..Networks. With no networks one chain still runs its burn-in and stores
    // nothing.
    const std::int32_t chains = std::max(1, std::min(settings.Chains, settings.Networks));
    std::vector<NetworkSummary> simulated(static_cast<std::size_t>(settings.Networks));
    // Built once and shared by every chain; each chain makes its own sampler, network copy and
    // generator.
    const ModelTerms terms = model.SamplerModel(theta, observed.NodeCount, observed.AttributeCount);
    RunUnits(UnitRange{1, chains}, settings.Jobs, progress, [&](std::int64_t c, std::int32_t, Progress& share) {
        // Networks c-1, c-1 + chains, ...: each chain its own share, in an order fixed by the count.
        TStaticSocioNet net = observed;
        MetropolisSampler sampler(terms);
        RandomGenerator rng(UnitSeed(seed, static_cast<std::uint64_t>(c)));
        const auto run = [&](std::int64_t steps) {
            // Slices of 65536 steps, so a stop request is noticed between slices.
            for (std::int64_t done = 0; done < steps; done += 1 << 16) {
                share.CheckStop();
                sampler.TieNoTieSteps(net, rng, std::min<std::int64_t>(1 << 16, steps - done));
            }
        };
        run(16 * interval);
        // Chain c's share. With 10 networks and 4 chains, chains 1 and 2 get 9/4+1 = 3 and 8/4+1 =
        // 3 (slots 0, 4, 8 and 1, 5, 9), and chains 3 and 4 get 2 each.
        const std::int64_t mine = (settings.Networks - c) / chains + 1;
        std::int64_t done = 0;
        for (std::int64_t k = c - 1; k < settings.Networks; k += chains) {
            run(interval);
            // Each chain writes only the slots k ≡ c-1 (mod chains), so no locking is needed, and
            // a slot's content does not depend on Jobs.
            simulated[static_cast<std::size_t>(k)] = Summarise(net, model, sources);
            share.Set(static_cast<double>(++done) / static_cast<double>(mine));
        }
    });
    // Recomputed from the same formula the chains follow. With 10 networks, 4 chains and interval
    // 1024 it is 4·16·1024 + 10·1024.
    result.Steps = 0;
    for (std::int32_t c = 1; c <= chains; ++c)
        result.Steps += 16 * interval + interval * ((settings.Networks - c) / chains + 1);

    const NetworkSummary seen = Summarise(observed, model, sources);
    AddDistribution(result.Rows, "degree", 0, seen, simulated, [](const NetworkSummary& s) -> const auto& { return s.Degree; });
    AddDistribution(result.Rows, "esp", 0, seen, simulated,
                    [](const NetworkSummary& s) -> const auto& { return s.SharedPartners; });
    AddDistribution(result.Rows, "distance", 1, seen, simulated,
                    [](const NetworkSummary& s) -> const auto& { return s.Distances.Counts; });
    std::vector<std::int64_t> unreachable;
    for (const NetworkSummary& s : simulated) unreachable.push_back(s.Distances.Unreachable);
    // Placed after every numeric distance, the order ParseLines requires.
    result.Rows.push_back(SummariseValue("distance", "unreachable", seen.Distances.Unreachable, std::move(unreachable)));
    for (std::size_t k = 0; k < model.Names().size(); ++k) {
        std::vector<std::int64_t> values;
        // Expects model.Count to give one value per name, in the order of Names().
        for (const NetworkSummary& s : simulated) values.push_back(s.Model[k]);
        result.Rows.push_back(SummariseValue("model", model.Names()[k], seen.Model[k], std::move(values)));
    }
    progress.Set(1);
    return result;
}

}  // namespace vellamy

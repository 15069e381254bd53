// The change statistics of the degree, shared-partner and attribute-mix terms, per change on
// random dyads of a random network of mean degree 4 (N = 1000 and 10 000), beside the
// straightforward reference: toggle, count the term in full, toggle back, count again. And the
// histograms' update per accepted toggle, which a chain pays on top.
//
//   build/bench/bench_ergmterms
//
// MoveChange: the same for a tie moved to an empty dyad (the double toggle). TieNoTieStep: whole
// steps of a chain with the new terms beside the sampler's step of edge + 2-star + triangle.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <tuple>
#include <string>
#include <vector>

#include "net/TStaticSocioNet.h"
#include "random/Random.h"
#include "sim/Acceptance.h"
#include "sim/MetropolisSampler.h"
#include "support/ModelBuilder.h"
#include "stats/ErgmTermTable.h"
#include "stats/HistogramTracker.h"
#include "stats/SharedPartnerCache.h"
#include "stats/TermList.h"

namespace vellamy {
namespace {

const std::vector<std::string> kBenchTerms = {"gwesp:0.25",     "gwdsp:0.25",      "gwdegree:0.5",     "altkstar:2",
                                              "degree:2",       "isolates",        "esp:1",            "dsp:1",
                                              "nodematch:att1", "nodefactor:att1", "nodemix:att1:1-1", "nodemix:att1:0-1"};

// n nodes, 2n distinct random ties (mean degree 4), one random attribute.
TStaticSocioNet MeanDegreeFour(int n, RandomGenerator& rng) {
    TStaticSocioNet net;
    net.SizeFor(n, 1);
    while (net.Adjacency.TieCount() < 2 * static_cast<std::int64_t>(n))
        net.Adjacency.AddTie(static_cast<NodeId>(rng.UniformInt(n)) + 1, static_cast<NodeId>(rng.UniformInt(n)) + 1);
    for (int v = 1; v <= n; ++v) net.Attributes[1][v] = static_cast<std::uint8_t>(rng.UniformInt(2));
    return net;
}

// Random dyads, about one in 250 a tie at mean degree 4: half of them drawn from the ties, as a
// settled tie/no-tie chain proposes.
std::vector<std::pair<NodeId, NodeId>> BenchDyads(const TStaticSocioNet& net, std::size_t count, RandomGenerator& rng) {
    std::vector<std::pair<NodeId, NodeId>> ties, dyads;
    net.Adjacency.ForEachTie([&](NodeId i, NodeId j) { ties.push_back({i, j}); });
    while (dyads.size() < count) {
        if (dyads.size() % 2 == 0) {
            dyads.push_back(ties[rng.UniformInt(ties.size())]);
        } else {
            dyads.push_back(net.PickRandomDyad(rng));
        }
    }
    return dyads;
}

void Change(benchmark::State& state, const std::string& name) {
    RandomGenerator rng(4);
    const TStaticSocioNet net = MeanDegreeFour(static_cast<int>(state.range(0)), rng);
    const SharedPartnerCache partners(net);
    const auto dyads = BenchDyads(net, 1 << 16, rng);
    const auto term = testing::ErgmTermNamed(name);
    std::size_t next = 0;
    for (auto _ : state) {
        const auto [i, j] = dyads[next];
        next = (next + 1) & (dyads.size() - 1);
        benchmark::DoNotOptimize(term.Change(net, partners, i, j));
    }
}

// A tie moved to a random empty dyad (the double toggle's proposal).
void MoveChange(benchmark::State& state, const std::string& name) {
    RandomGenerator rng(4);
    const TStaticSocioNet net = MeanDegreeFour(static_cast<int>(state.range(0)), rng);
    const SharedPartnerCache partners(net);
    std::vector<std::pair<NodeId, NodeId>> ties;
    net.Adjacency.ForEachTie([&](NodeId i, NodeId j) { ties.push_back({i, j}); });
    std::vector<std::array<NodeId, 4>> moves;
    while (moves.size() < (1u << 16)) {
        const auto [a, b] = ties[rng.UniformInt(ties.size())];
        const auto [c, d] = net.PickRandomDyad(rng);
        if (!net.Adjacency.Tie(c, d)) moves.push_back({a, b, c, d});
    }
    const auto term = testing::ErgmTermNamed(name);
    std::size_t next = 0;
    for (auto _ : state) {
        const auto [a, b, c, d] = moves[next];
        next = (next + 1) & (moves.size() - 1);
        benchmark::DoNotOptimize(term.MoveChange(net, partners, a, b, c, d));
    }
}

void Recount(benchmark::State& state, const std::string& name) {
    RandomGenerator rng(4);
    TStaticSocioNet net = MeanDegreeFour(static_cast<int>(state.range(0)), rng);
    const auto dyads = BenchDyads(net, 1 << 16, rng);
    const auto term = testing::ErgmTermNamed(name);
    std::size_t next = 0;
    for (auto _ : state) {
        const auto [i, j] = dyads[next];
        next = (next + 1) & (dyads.size() - 1);
        const double before = term.Count(net);
        net.Adjacency.Toggle(i, j);
        const double after = term.Count(net);
        net.Adjacency.Toggle(i, j);
        benchmark::DoNotOptimize(after - before);
    }
}

// An accepted toggle and its undoing, each followed by the tracker's update: two updates an
// iteration (items per second counts updates).
void TrackerUpdate(benchmark::State& state) {
    RandomGenerator rng(4);
    TStaticSocioNet net = MeanDegreeFour(static_cast<int>(state.range(0)), rng);
    const auto dyads = BenchDyads(net, 1 << 16, rng);
    HistogramTracker tracker;
    tracker.Start(net, static_cast<TrackedPartners>(state.range(1)));
    std::size_t next = 0;
    for (auto _ : state) {
        const auto [i, j] = dyads[next];
        next = (next + 1) & (dyads.size() - 1);
        net.Adjacency.Toggle(i, j);
        tracker.AfterToggle(net, i, j);
        net.Adjacency.Toggle(i, j);
        tracker.AfterToggle(net, i, j);
    }
    state.SetItemsProcessed(2 * state.iterations());
}

// A tie/no-tie chain of edge log(4/(N - 1)) + gwesp(0.25) + gwdegree(0.5) + nodematch (0.5
// each), its change statistics from the tracker's cache and the tracker updated on every
// accepted toggle: what a step of such a model will cost once the sampler weighs these terms.
// Beside it the sampler's own tie/no-tie step of edge + 2-star + triangle (the coefficients of
// bench_sim's comparison model, which keep mean degree 4), in the same build.
class GeometricChain {
public:
    explicit GeometricChain(int n)
        : edge_(std::log(4.0 / (n - 1))),
          gwesp_(GeometricWeights::FromDecay(0.25, n)),
          gwdegree_(GeometricWeights::FromDecay(0.5, n)),
          dyads_(static_cast<std::int64_t>(n) * (n - 1) / 2) {
        net_ = MeanDegreeFour(n, rng_);
        net_.Adjacency.EnableTieIndex();
        tracker_.Start(net_, TrackedPartners::Ties);
        for (std::int64_t s = 0; s < 200LL * n; ++s) Step();
    }
    void Step() {
        Adjacency& ties = net_.Adjacency;
        const std::int64_t tieCount = ties.TieCount();
        NodeId i, j;
        if (tieCount > 0 && (rng_.Next() >> 63) != 0)
            std::tie(i, j) = ties.TieAt(static_cast<std::int64_t>(rng_.UniformInt(static_cast<std::uint64_t>(tieCount))));
        else
            std::tie(i, j) = net_.PickRandomDyad(rng_);
        const bool adding = !ties.Tie(i, j);
        const long double sum = (adding ? edge_ : -edge_) + 0.5 * GwespChange(net_, tracker_.Partners(), gwesp_, i, j) +
                                0.5 * GwdegreeChange(net_, gwdegree_, i, j) +
                                0.5 * static_cast<double>(AttributeMixChange(net_, AttributeMix::Match, 1, i, j)) +
                                LogRatio(adding, tieCount);
        if (Accept(sum, rng_.UniformReal())) {
            ties.Toggle(i, j);
            tracker_.AfterToggle(net_, i, j);
        }
    }
    double MeanDegree() const { return 2.0 * static_cast<double>(net_.Adjacency.TieCount()) / net_.NodeCount; }

private:
    // The proposal ratio by tie count, kept as the sampler keeps it: a logarithm per step would
    // be a good part of the step.
    double LogRatio(bool adding, std::int64_t ties) {
        const std::int64_t key = adding ? ties : ties - 1;
        if (key == 0) return MetropolisSampler::TieNoTieLogRatio(adding, ties, dyads_);
        auto& entry = ratios_[static_cast<std::size_t>(key) % ratios_.size()];
        if (entry.first != key) entry = {key, MetropolisSampler::TieNoTieLogRatio(true, key, dyads_)};
        return adding ? entry.second : -entry.second;
    }

    RandomGenerator rng_{2026};
    TStaticSocioNet net_;
    HistogramTracker tracker_;
    double edge_;
    GeometricWeights gwesp_, gwdegree_;
    std::int64_t dyads_;
    std::array<std::pair<std::int64_t, double>, 2048> ratios_{};
};

void GeometricTieNoTieStep(benchmark::State& state) {
    GeometricChain chain(static_cast<int>(state.range(0)));
    for (auto _ : state)
        for (int s = 0; s < 1000; ++s) chain.Step();
    state.SetItemsProcessed(state.iterations() * 1000);
    state.counters["mean_degree"] = chain.MeanDegree();
}

// The sampler's own step weighing edges + gwesp(0.25) + gwdegree(0.5) + nodematch through its
// NetworkTerms (coefficients 0.5, the edge log(4/(N - 1))).
void SamplerGeometricTieNoTieStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    MetropolisSampler sampler(testing::StructuralModel(n, std::log(4.0 / (n - 1)), {}, {}, {}, 1));
    for (const char* name : {"gwesp:0.25", "gwdegree:0.5", "nodematch:att1"})
        sampler.NetworkTerms.Add(*ParseTermName(name), 0.5, n);
    RandomGenerator rng(2026);
    TStaticSocioNet net = MeanDegreeFour(n, rng);
    sampler.NetworkTerms.Start(net);
    sampler.TieNoTieSteps(net, rng, 200LL * n);
    for (auto _ : state) sampler.TieNoTieSteps(net, rng, 1000);
    state.SetItemsProcessed(state.iterations() * 1000);
    state.counters["mean_degree"] = 2.0 * static_cast<double>(net.Adjacency.TieCount()) / n;
}

void StructuralTieNoTieStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    MetropolisSampler sampler(testing::StructuralModel(n, std::log(4.0 / (n - 5)) + 0.16, {-0.02}, {}, {0.1}, 0));
    RandomGenerator rng(2026);
    TStaticSocioNet net = MeanDegreeFour(n, rng);
    sampler.TieNoTieSteps(net, rng, 200LL * n);
    for (auto _ : state) sampler.TieNoTieSteps(net, rng, 1000);
    state.SetItemsProcessed(state.iterations() * 1000);
    state.counters["mean_degree"] = 2.0 * static_cast<double>(net.Adjacency.TieCount()) / n;
}

const int kRegistered = [] {
    for (const std::string& name : kBenchTerms) {
        benchmark::RegisterBenchmark(("Change/" + name).c_str(), Change, name)->Arg(1000)->Arg(10000);
        benchmark::RegisterBenchmark(("Recount/" + name).c_str(), Recount, name)->Arg(1000)->Arg(10000);
    }
    for (const std::string name : {"gwesp:0.25", "gwdsp:0.25", "gwdegree:0.5", "nodematch:att1"})
        benchmark::RegisterBenchmark(("MoveChange/" + name).c_str(), MoveChange, name)->Arg(1000)->Arg(10000);
    benchmark::RegisterBenchmark("TieNoTieStep/edge+gwesp+gwdegree+nodematch", GeometricTieNoTieStep)->Arg(1000)->Arg(10000);
    benchmark::RegisterBenchmark("TieNoTieStep/sampler:edge+gwesp+gwdegree+nodematch", SamplerGeometricTieNoTieStep)
        ->Arg(1000)
        ->Arg(10000);
    benchmark::RegisterBenchmark("TieNoTieStep/edge+star2+triangle", StructuralTieNoTieStep)->Arg(1000)->Arg(10000);
    benchmark::RegisterBenchmark("TrackerUpdate/degrees", TrackerUpdate)->Args({1000, 0})->Args({10000, 0});
    benchmark::RegisterBenchmark("TrackerUpdate/ties-partners", TrackerUpdate)->Args({1000, 1})->Args({10000, 1});
    benchmark::RegisterBenchmark("TrackerUpdate/dyads-partners", TrackerUpdate)->Args({1000, 2})->Args({10000, 2});
    return 0;
}();

}  // namespace
}  // namespace vellamy

BENCHMARK_MAIN();

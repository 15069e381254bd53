// The change statistics of the degree, shared-partner and attribute-mix terms, per change on
// random dyads of a random network of mean degree 4 (N = 1000 and 10 000), beside the
// straightforward reference: toggle, count the term in full, toggle back, count again. And the
// histograms' update per accepted toggle, which a chain pays on top.
//
//   build/bench/bench_ergmterms
//
// MoveChange: the same for a tie moved to an empty dyad (the double toggle).
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "net/TStaticSocioNet.h"
#include "random/Random.h"
#include "stats/ErgmTermTable.h"
#include "stats/HistogramTracker.h"
#include "stats/SharedPartnerCache.h"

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
    tracker.Start(net, state.range(1) != 0);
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

const int kRegistered = [] {
    for (const std::string& name : kBenchTerms) {
        benchmark::RegisterBenchmark(("Change/" + name).c_str(), Change, name)->Arg(1000)->Arg(10000);
        benchmark::RegisterBenchmark(("Recount/" + name).c_str(), Recount, name)->Arg(1000)->Arg(10000);
    }
    for (const std::string name : {"gwesp:0.25", "gwdsp:0.25", "gwdegree:0.5", "nodematch:att1"})
        benchmark::RegisterBenchmark(("MoveChange/" + name).c_str(), MoveChange, name)->Arg(1000)->Arg(10000);
    benchmark::RegisterBenchmark("TrackerUpdate/degrees", TrackerUpdate)->Args({1000, 0})->Args({10000, 0});
    benchmark::RegisterBenchmark("TrackerUpdate/shared-partners", TrackerUpdate)->Args({1000, 1})->Args({10000, 1});
    return 0;
}();

}  // namespace
}  // namespace vellamy

BENCHMARK_MAIN();

// The statistics: single-toggle change statistics per dyad of a model with edge, 2- and
// 3-stars, 3-path, triangle and the ten terms of one attribute; path and poly changes up to
// size 6 by the local search against the literal two full counts; the full count.
#include <benchmark/benchmark.h>

#include <vector>

#include "net/TStaticSocioNet.h"
#include "random/Random.h"
#include "reference/LiteralStatistics.h"
#include "stats/AttributeTerms.h"

namespace vellamy {
namespace {

// n nodes, n * meanDegree / 2 distinct random ties, one random attribute, model terms set.
TStaticSocioNet RandomNet(int n, int meanDegree, std::uint64_t seed) {
    auto& rng = Random();
    rng.Seed(seed);
    TStaticSocioNet net;
    net.SizeFor(n, 1);
    const std::int64_t ties = static_cast<std::int64_t>(n) * meanDegree / 2;
    while (net.Adjacency.TieCount() < ties)
        net.Adjacency.AddTie(static_cast<NodeId>(rng.UniformInt(n)) + 1, static_cast<NodeId>(rng.UniformInt(n)) + 1);
    for (int v = 1; v <= n; ++v) net.Attributes[1][v] = static_cast<std::uint8_t>(rng.UniformInt(2));
    net.MaxStar = 3;
    net.MaxPath = 3;
    net.MaxPoly = 3;
    net.EdgeParam = -1;
    net.StarParams = {0, 0, 0.1, -0.05};
    net.PathParams = {0, 0, 0, 0.01};
    net.PolyParams = {0, 0, 0, 0.5};
    net.AttrDyadParams[1] = {0, 0.1, 0.2};
    net.AttrTwoStarParams[1] = {0, 0.1, 0.2, 0.3, 0.4, 0.5};
    net.AttrTriangleParams[1] = {0, 0.1, 0.2, 0.3};
    return net;
}

std::vector<std::pair<NodeId, NodeId>> RandomDyads(int n, std::size_t count) {
    std::vector<std::pair<NodeId, NodeId>> dyads;
    while (dyads.size() < count) {
        auto i = static_cast<NodeId>(Random().UniformInt(n)) + 1, j = static_cast<NodeId>(Random().UniformInt(n)) + 1;
        if (i == j) continue;
        dyads.push_back({std::min(i, j), std::max(i, j)});
    }
    return dyads;
}

// The change statistics a single-toggle step computes for its dyad, summed unweighted (the
// weighted sum is the step's own): `changes(net, i, j)` leaves them in the result arrays and
// returns the edge change.
template <class Changes>
void ChangeStatisticsPerDyad(benchmark::State& state, Changes&& changes) {
    const int n = static_cast<int>(state.range(0));
    auto net = RandomNet(n, static_cast<int>(state.range(1)), 11);
    const auto dyads = RandomDyads(n, 1 << 16);
    std::size_t next = 0;
    for (auto _ : state) {
        auto [i, j] = dyads[next];
        next = (next + 1) & (dyads.size() - 1);
        std::int64_t sum = changes(net, i, j) + net.StarChange[2] + net.StarChange[3] + net.PathChange[3] +
                           net.PolyChange[3];
        for (std::int64_t change : AttributeTermChanges(net, 1)) sum += change;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations());
}

// In the step's one pass.
void BM_SingleToggleChanges(benchmark::State& state) {
    ChangeStatisticsPerDyad(state, [](TStaticSocioNet& net, NodeId i, NodeId j) {
        return net.ComputeSingleToggleChanges(i, j);
    });
}

// Through the separate operations, each on its own.
void BM_SingleToggleChangesSeparately(benchmark::State& state) {
    ChangeStatisticsPerDyad(state, [](TStaticSocioNet& net, NodeId i, NodeId j) {
        net.ComputeStarChange(i, j, net.MaxStar, net.MaxNestedStar);
        net.PathChange[3] = net.ThreePathChange(i, j);
        net.PolyChange[3] = net.TriangleChange(i, j);
        net.ComputeAttrDyadChange(i, j, 1);
        net.ComputeAttrTwoStarChange(i, j, 1);
        net.ComputeAttrTriangleChange(i, j, 1);
        return net.EdgeChange(i, j);
    });
}

// The sizes and densities both per-dyad benchmarks run at.
void PerDyadSizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"N", "meanDegree"});
    for (std::int64_t n : {1000, 100000})
        for (std::int64_t degree : {4, 20}) b->Args({n, degree});
}

BENCHMARK(BM_SingleToggleChanges)->Apply(PerDyadSizes);
BENCHMARK(BM_SingleToggleChangesSeparately)->Apply(PerDyadSizes);

// Path and poly changes of sizes 3..6 for one dyad: search from the dyad against two literal
// full counts with path lists.
void BM_PathPolyChangeLocalSearch(benchmark::State& state) {
    auto net = RandomNet(200, 4, 12);
    const auto dyads = RandomDyads(200, 256);
    std::size_t next = 0;
    for (auto _ : state) {
        auto [i, j] = dyads[next++ % dyads.size()];
        net.RecountPathPolyChange(i, j, 0, 6, 6);
        benchmark::DoNotOptimize(net.PathChange.data());
    }
}
BENCHMARK(BM_PathPolyChangeLocalSearch);

void BM_PathPolyChangeLiteral(benchmark::State& state) {
    auto net = RandomNet(200, 4, 12);
    reference::LiteralNet literal(net);
    const auto dyads = RandomDyads(200, 256);
    std::size_t next = 0;
    std::vector<std::int64_t> paths, polys;
    for (auto _ : state) {
        auto [i, j] = dyads[next++ % dyads.size()];
        literal.RecountPathPolyChange(i, j, 0, 6, 6, paths, polys);
        benchmark::DoNotOptimize(paths.data());
    }
}
BENCHMARK(BM_PathPolyChangeLiteral)->Unit(benchmark::kMillisecond);

// The full count of stars, paths and polys up to size 6.
void BM_FullCount(benchmark::State& state) {
    auto net = RandomNet(1000, 4, 13);
    for (auto _ : state) {
        net.CountStatistics(6, 6, 6);
        benchmark::DoNotOptimize(net.PathCounts.data());
    }
}
BENCHMARK(BM_FullCount)->Unit(benchmark::kMicrosecond);

void BM_FullCountLiteral(benchmark::State& state) {
    auto net = RandomNet(1000, 4, 13);
    reference::LiteralNet literal(net);
    for (auto _ : state) {
        literal.CountStatistics(6, 6, 6);
        benchmark::DoNotOptimize(literal.PathCounts.data());
    }
}
BENCHMARK(BM_FullCountLiteral)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vellamy

BENCHMARK_MAIN();

// The statistics: single-toggle change statistics per dyad of a model with edge, 2- and
// 3-stars, 3-path, triangle and the ten terms of one attribute; path and poly changes up to
// size 6 by the local search against the literal two full counts; the full count.
#include <benchmark/benchmark.h>

#include <vector>

#include "net/TStaticSocioNet.h"
#include "random/Random.h"
#include "reference/LiteralStatistics.h"
#include "stats/AttributeTerms.h"
#include "stats/ChangeKernel.h"
#include "stats/FullCount.h"

namespace vellamy {
namespace {

// n nodes, n * meanDegree / 2 distinct random ties, one random attribute; `rng` goes on to draw
// the dyads.
TStaticSocioNet RandomNet(int n, int meanDegree, RandomGenerator& rng) {
    TStaticSocioNet net;
    net.SizeFor(n, 1);
    const std::int64_t ties = static_cast<std::int64_t>(n) * meanDegree / 2;
    while (net.Adjacency.TieCount() < ties)
        net.Adjacency.AddTie(static_cast<NodeId>(rng.UniformInt(n)) + 1, static_cast<NodeId>(rng.UniformInt(n)) + 1);
    for (int v = 1; v <= n; ++v) net.Attributes[1][v] = static_cast<std::uint8_t>(rng.UniformInt(2));
    return net;
}
TStaticSocioNet RandomNet(int n, int meanDegree, std::uint64_t seed) {
    RandomGenerator rng(seed);
    return RandomNet(n, meanDegree, rng);
}

// Edge, 2- and 3-stars, 3-path, triangle and the ten terms of one attribute.
ModelTerms Model(int n) {
    ModelTerms model;
    model.SizeFor(n, 1);
    model.MaxStar = 3;
    model.MaxPath = 3;
    model.MaxPoly = 3;
    model.EdgeParam = -1;
    model.StarParams = {0, 0, 0.1, -0.05};
    model.PathParams = {0, 0, 0, 0.01};
    model.PolyParams = {0, 0, 0, 0.5};
    model.AttrDyadParams[1] = {0, 0.1, 0.2};
    model.AttrTwoStarParams[1] = {0, 0.1, 0.2, 0.3, 0.4, 0.5};
    model.AttrTriangleParams[1] = {0, 0.1, 0.2, 0.3};
    return model;
}

std::vector<std::pair<NodeId, NodeId>> RandomDyads(int n, std::size_t count, RandomGenerator& rng) {
    std::vector<std::pair<NodeId, NodeId>> dyads;
    while (dyads.size() < count) {
        auto i = static_cast<NodeId>(rng.UniformInt(n)) + 1, j = static_cast<NodeId>(rng.UniformInt(n)) + 1;
        if (i == j) continue;
        dyads.push_back({std::min(i, j), std::max(i, j)});
    }
    return dyads;
}

// The change statistics a single-toggle step computes for its dyad, summed unweighted (the
// weighted sum is the step's own): `changes(kernel, net, model, i, j)` leaves them in the
// kernel's arrays and returns the edge change.
template <class Changes>
void ChangeStatisticsPerDyad(benchmark::State& state, Changes&& changes) {
    const int n = static_cast<int>(state.range(0));
    RandomGenerator rng(11);
    const auto net = RandomNet(n, static_cast<int>(state.range(1)), rng);
    const ModelTerms model = Model(n);
    const auto dyads = RandomDyads(n, 1 << 16, rng);
    ChangeKernel kernel;
    std::size_t next = 0;
    for (auto _ : state) {
        auto [i, j] = dyads[next];
        next = (next + 1) & (dyads.size() - 1);
        std::int64_t sum = changes(kernel, net, model, i, j) + kernel.StarChange[2] + kernel.StarChange[3] +
                           kernel.PathChange[3] + kernel.PolyChange[3];
        for (std::int64_t change : AttributeTermChanges(kernel, 1)) sum += change;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations());
}

// In the step's one pass.
void BM_SingleToggleChanges(benchmark::State& state) {
    ChangeStatisticsPerDyad(state, [](ChangeKernel& kernel, const TStaticSocioNet& net, const ModelTerms& model,
                                      NodeId i, NodeId j) {
        return kernel.ComputeSingleToggleChanges(net, model, i, j);
    });
}

// Through the separate operations, each on its own.
void BM_SingleToggleChangesSeparately(benchmark::State& state) {
    ChangeStatisticsPerDyad(state, [](ChangeKernel& kernel, const TStaticSocioNet& net, const ModelTerms& model,
                                      NodeId i, NodeId j) {
        kernel.ComputeStarChange(net, i, j, model.MaxStar, model.MaxNestedStar);
        kernel.PathChange[3] = kernel.ThreePathChange(net, i, j);
        kernel.PolyChange[3] = kernel.TriangleChange(net, i, j);
        kernel.ComputeAttrDyadChange(net, i, j, 1);
        kernel.ComputeAttrTwoStarChange(net, i, j, 1);
        kernel.ComputeAttrTriangleChange(net, i, j, 1);
        return kernel.EdgeChange(net, i, j);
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
    RandomGenerator rng(12);
    const auto net = RandomNet(200, 4, rng);
    const auto dyads = RandomDyads(200, 256, rng);
    ChangeKernel kernel;
    std::size_t next = 0;
    for (auto _ : state) {
        auto [i, j] = dyads[next++ % dyads.size()];
        kernel.RecountPathPolyChange(net, i, j, 0, 6, 6);
        benchmark::DoNotOptimize(kernel.PathChange.data());
    }
}
BENCHMARK(BM_PathPolyChangeLocalSearch);

void BM_PathPolyChangeLiteral(benchmark::State& state) {
    RandomGenerator rng(12);
    const auto net = RandomNet(200, 4, rng);
    reference::LiteralNet literal(net);
    const auto dyads = RandomDyads(200, 256, rng);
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
        const NetworkCounts counts = CountStatistics(net, {6, 6, 6});
        benchmark::DoNotOptimize(counts.PathCounts.data());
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

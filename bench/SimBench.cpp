// Metropolis steps per second: the comparison model (edge + 2-star + triangle), the full model
// (edge, 2- and 3-stars, 3-path, triangle, one attribute with all ten terms) with single and
// double toggles (at N = 100 000 also without fetching the coming moves ahead), and the literal
// reference step on the same chain at N = 1000.
#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>

#include "net/TStaticSocioNet.h"
#include "random/Random.h"
#include "reference/LiteralSteps.h"
#include "support/ModelBuilder.h"

namespace vellamy {
namespace {

TModelTerms Terms(int n, double edge, std::vector<double> stars, std::vector<double> paths, std::vector<double> polys,
                  bool attribute) {
    TModelTerms m = testing::StructuralModel(n, edge, stars, paths, polys, attribute ? 1 : 0);
    if (attribute) {
        RandomGenerator values(17);
        for (int v = 1; v <= n; ++v) m.Attributes[1][v] = static_cast<std::uint8_t>(values.UniformInt(2));
        m.AttrDyadParams[1] = {0, -0.2, 0.1};
        m.AttrTwoStarParams[1] = {0, 0.01, -0.01, 0.01, -0.01, 0.01};
        m.AttrTriangleParams[1] = {0, 0.05, -0.05, 0.05};
    }
    return m;
}

TModelTerms ComparisonModel(int n) { return Terms(n, std::log(4.0 / (n - 5)) + 0.16, {-0.02}, {}, {0.1}, false); }
TModelTerms FullModel(int n) {
    return Terms(n, std::log(4.0 / (n - 5)) + 0.1, {-0.01, 0.001}, {-0.001}, {0.1}, true);
}

// A network at mean degree 4: random ties, then enough steps of the model to settle.
std::unique_ptr<TStaticSocioNet> SettledNet(int n, const TModelTerms& model, bool doubleToggle) {
    auto net = std::make_unique<TStaticSocioNet>();
    net->SizeFor(n, model.AttributeCount);
    net->CopyModel(model);
    Random().Seed(2026);
    while (net->Adjacency.TieCount() < 2LL * n) {
        net->PickRandomDyad();
        net->Adjacency.AddTie(net->DyadI, net->DyadJ);
    }
    const std::int64_t settle = std::min<std::int64_t>(20LL * n * 50, 20'000'000);
    for (std::int64_t s = 0; s < settle; ++s) doubleToggle ? net->DoubleToggleStep() : net->SingleToggleStep();
    return net;
}

void Steps(benchmark::State& state, const TModelTerms& model, bool doubleToggle, bool fetchAhead = true) {
    const int n = static_cast<int>(state.range(0));
    auto net = SettledNet(n, model, doubleToggle);
    if (!fetchAhead) net->FetchAheadNodeCount = std::numeric_limits<std::int32_t>::max();
    for (auto _ : state) {
        for (int s = 0; s < 1000; ++s) doubleToggle ? net->DoubleToggleStep() : net->SingleToggleStep();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    state.counters["mean_degree"] = 2.0 * static_cast<double>(net->Adjacency.TieCount()) / n;
}

void BM_SingleToggle_Comparison(benchmark::State& state) {
    Steps(state, ComparisonModel(static_cast<int>(state.range(0))), false);
}
void BM_SingleToggle_Full(benchmark::State& state) { Steps(state, FullModel(static_cast<int>(state.range(0))), false); }
void BM_DoubleToggle_Full(benchmark::State& state) { Steps(state, FullModel(static_cast<int>(state.range(0))), true); }
// The same chain without fetching the coming moves' data ahead.
void BM_DoubleToggle_Full_NoFetchAhead(benchmark::State& state) {
    Steps(state, FullModel(static_cast<int>(state.range(0))), true, false);
}

// The literal step on the same settled network of the full model (N = 1000).
void BM_SingleToggle_Full_LiteralReference(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const TModelTerms model = FullModel(n);
    auto net = SettledNet(n, model, false);
    reference::LiteralNet literal(*net);
    for (auto _ : state) reference::LiteralSingleToggleStep(literal, model);
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_SingleToggle_Comparison)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SingleToggle_Full)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DoubleToggle_Full)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DoubleToggle_Full_NoFetchAhead)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SingleToggle_Full_LiteralReference)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vellamy

BENCHMARK_MAIN();

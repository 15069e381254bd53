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
#include "sim/MetropolisSampler.h"
#include "random/Random.h"
#include "reference/LiteralSteps.h"
#include "support/ModelBuilder.h"

namespace vellamy {
namespace {

TModelTerms Terms(int n, double edge, std::vector<double> stars, std::vector<double> paths, std::vector<double> polys,
                  bool attribute) {
    TModelTerms m = testing::StructuralModel(n, edge, stars, paths, polys, attribute ? 1 : 0);
    if (attribute) {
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

// A chain at mean degree 4: random ties, random values of the model's attribute, then enough
// steps of the model to settle.
struct Chain {
    TStaticSocioNet Net;
    MetropolisSampler Sampler;
    RandomGenerator Rng{2026};
    void Step(bool doubleToggle) {
        doubleToggle ? Sampler.DoubleToggleStep(Net, Rng) : Sampler.SingleToggleStep(Net, Rng);
    }
};

std::unique_ptr<Chain> SettledChain(int n, const TModelTerms& model, bool doubleToggle) {
    auto chain = std::make_unique<Chain>();
    chain->Net.SizeFor(n, model.AttributeCount);
    RandomGenerator values(17);
    for (int r = 1; r <= model.AttributeCount; ++r)
        for (int v = 1; v <= n; ++v) chain->Net.Attributes[r][v] = static_cast<std::uint8_t>(values.UniformInt(2));
    chain->Sampler = MetropolisSampler(model);
    while (chain->Net.Adjacency.TieCount() < 2LL * n) {
        const auto [i, j] = chain->Net.PickRandomDyad(chain->Rng);
        chain->Net.Adjacency.AddTie(i, j);
    }
    const std::int64_t settle = std::min<std::int64_t>(20LL * n * 50, 20'000'000);
    for (std::int64_t s = 0; s < settle; ++s) chain->Step(doubleToggle);
    return chain;
}

void Steps(benchmark::State& state, const TModelTerms& model, bool doubleToggle, bool fetchAhead = true) {
    const int n = static_cast<int>(state.range(0));
    auto chain = SettledChain(n, model, doubleToggle);
    if (!fetchAhead) chain->Sampler.FetchAheadNodeCount = std::numeric_limits<std::int32_t>::max();
    for (auto _ : state) {
        for (int s = 0; s < 1000; ++s) chain->Step(doubleToggle);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    state.counters["mean_degree"] = 2.0 * static_cast<double>(chain->Net.Adjacency.TieCount()) / n;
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
    auto chain = SettledChain(n, model, false);
    reference::LiteralNet literal(chain->Net);
    for (auto _ : state) reference::LiteralSingleToggleStep(literal, model, chain->Rng);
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

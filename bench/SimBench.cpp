// Metropolis steps per second: the comparison model (edge + 2-star + triangle), the full model
// (edge, 2- and 3-stars, 3-path, triangle, one attribute with all ten terms) with single and
// double toggles (at N = 100 000 also without fetching the coming moves ahead), and the literal
// reference step on the same chain at N = 1000.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>

#include "net/TStaticSocioNet.h"
#include "progress/Progress.h"
#include "sim/MetropolisSampler.h"
#include "sim/TSSimNet.h"
#include "random/Random.h"
#include "reference/LiteralSteps.h"
#include "support/ModelBuilder.h"

namespace vellamy {
namespace {

ModelTerms Terms(int n, double edge, std::vector<double> stars, std::vector<double> paths, std::vector<double> polys,
                  bool attribute) {
    ModelTerms m = testing::StructuralModel(n, edge, stars, paths, polys, attribute ? 1 : 0);
    if (attribute) {
        m.AttrDyadParams[1] = {0, -0.2, 0.1};
        m.AttrTwoStarParams[1] = {0, 0.01, -0.01, 0.01, -0.01, 0.01};
        m.AttrTriangleParams[1] = {0, 0.05, -0.05, 0.05};
    }
    return m;
}

ModelTerms ComparisonModel(int n) { return Terms(n, std::log(4.0 / (n - 5)) + 0.16, {-0.02}, {}, {0.1}, false); }
ModelTerms FullModel(int n) {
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

std::unique_ptr<Chain> SettledChain(int n, const ModelTerms& model, bool doubleToggle) {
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

void Steps(benchmark::State& state, const ModelTerms& model, bool doubleToggle, bool fetchAhead = true) {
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
    const ModelTerms model = FullModel(n);
    auto chain = SettledChain(n, model, false);
    reference::LiteralNet literal(chain->Net);
    for (auto _ : state) reference::LiteralSingleToggleStep(literal, model, chain->Rng);
    state.SetItemsProcessed(state.iterations());
}

// A simulation run at N = 100 000 with 200 000 ties (double toggles keep the count), a 2-star
// and a triangle term, 20 000 steps between samples, statistics only: the whole run with the
// statistics kept current, the same run counting every sample in full, and its steps alone, so
// that the time outside the chain is the difference; then 50 samples with the sizes 3/3/3
// against the same run saving no size (stops 0/0/0), the price of the saved counts.
constexpr int kRunSamples = 20;
void WriteRunFiles(const std::filesystem::path& folder, int steps, int samples) {
    std::ofstream params(folder / "SParams.evn", std::ios::binary);
    params << "Nodes:100000\r\nBurn: 0\r\nSteps:" << steps << "\r\nSamps:" << samples
           << "\r\nAttrs:0\r\nTies:      200000\r\nStars:     -0.01\r\nPaths:     \r\nPolys:     0.1\r\n";
}
void SimulationRun(benchmark::State& state, bool track, int steps = 20000, int samples = kRunSamples, int stops = 3) {
    const auto folder = std::filesystem::temp_directory_path() / "vellamy-bench-run";
    std::filesystem::create_directories(folder);
    WriteRunFiles(folder, steps, samples);
    for (auto _ : state) {
        std::ofstream(folder / "SStats.evn", std::ios::binary).flush();
        TSSimNet run;
        run.ParamFilePath = (folder / "SParams.evn").string();
        run.ParamFileName = "SParams.evn";
        run.StatsFilePath = (folder / "SStats.evn").string();
        run.NetFileFolder = folder.string();
        run.DoubleToggle = true;
        run.SaveNets = false;
        run.StarStop = run.PathStop = run.PolyStop = stops;
        run.TrackStatistics = track;
        Progress progress;
        run.RunSimulation(5, progress);
    }
    std::filesystem::remove_all(folder);
}
void BM_SimulationRun_N100000_Tracked(benchmark::State& state) { SimulationRun(state, true); }
void BM_SimulationRun_N100000_Recounted(benchmark::State& state) { SimulationRun(state, false); }
// Without steps: reading, the start network and the samples' lines alone.
void BM_SimulationRun_N100000_NoSteps(benchmark::State& state) { SimulationRun(state, true, 0); }
void BM_SimulationRun_N100000_NoStepsRecounted(benchmark::State& state) { SimulationRun(state, false, 0); }
void BM_SimulationRun_N100000_50Samples_Stops333(benchmark::State& state) { SimulationRun(state, true, 20000, 50, 3); }
void BM_SimulationRun_N100000_50Samples_Stops000(benchmark::State& state) { SimulationRun(state, true, 20000, 50, 0); }
// The same start network and steps without a sample's count or line.
void BM_SimulationRun_N100000_ChainOnly(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        TStaticSocioNet net;
        net.SizeFor(100000, 0);
        RandomGenerator rng(5);
        while (net.Adjacency.TieCount() < 200000) {
            const auto [i, j] = net.PickRandomDyad(rng);
            net.Adjacency.AddTie(i, j);
        }
        MetropolisSampler sampler(testing::StructuralModel(100000, 0, {-0.01}, {}, {0.1}));
        state.ResumeTiming();
        for (int s = 0; s < kRunSamples * 20000; ++s) sampler.DoubleToggleStep(net, rng);
    }
}
BENCHMARK(BM_SimulationRun_N100000_Tracked)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SimulationRun_N100000_Recounted)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SimulationRun_N100000_ChainOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SimulationRun_N100000_NoSteps)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SimulationRun_N100000_NoStepsRecounted)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SimulationRun_N100000_50Samples_Stops333)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SimulationRun_N100000_50Samples_Stops000)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK(BM_SingleToggle_Comparison)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SingleToggle_Full)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DoubleToggle_Full)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DoubleToggle_Full_NoFetchAhead)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SingleToggle_Full_LiteralReference)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vellamy

BENCHMARK_MAIN();

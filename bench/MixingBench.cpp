// Effective samples per CPU second of the tie/no-tie and the single-toggle chains, in one run:
// the model edge logit(4/(N-1)) + 0.16, 2-star -0.02, triangle 0.1 (mean degree near 4 at every
// N), both chains from one network at its equilibrium (a tie/no-tie burn-in of 100 N steps from
// the empty network, seed 1), 10 000 samples of ties and triangles each, their effective sizes by
// the program's own diagnostics (results/ChainDiagnostics.h). Tie/no-tie samples are N steps
// apart, single-toggle samples 10 N (N at N = 100 000, to keep the run within minutes): a
// single-toggle chain accepts about one proposal in a hundred at N = 1000 and one in a thousand
// at N = 10 000, and a run much shorter than its mixing time overstates its effective size (a
// series that has hardly moved looks settled).
//
// BM_Steps_* time the steps alone on that network (items per second: steps).
//
// Counters: ess_*_per_s of each chain, their ratios (tnt_over_single_*), each chain's time per
// step and their ratio (step_ratio), and each chain's acceptance. N = 100 000 takes a few
// minutes; it runs only with VELLAMY_BENCH_LARGE=1 in the environment.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "net/TStaticSocioNet.h"
#include "random/Random.h"
#include "results/ChainDiagnostics.h"
#include "sim/MetropolisSampler.h"
#include "stats/FullCount.h"
#include "support/ModelBuilder.h"

namespace vellamy {
namespace {

constexpr int kSamples = 10000;

ModelTerms MixingModel(int n) {
    // logit(4 / (n - 1)) = log(4 / (n - 5))
    return testing::StructuralModel(n, std::log(4.0 / (n - 5)) + 0.16, {-0.02}, {}, {0.1});
}

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

struct ChainFigures {
    double EssTies = 0, EssTriangles = 0, Seconds = 0, Acceptance = 0;
    double SecondsPerStep() const { return Seconds / (static_cast<double>(kSamples) * steps); }
    std::int64_t steps = 0;
};

// The chain of `type` from `start`: the tie and triangle counts kept from every accepted
// toggle's changes, one sample every `steps` steps.
ChainFigures RunChain(ToggleType type, const TStaticSocioNet& start, const ModelTerms& model, std::int64_t steps,
                      std::uint64_t seed) {
    TStaticSocioNet net = start;
    MetropolisSampler sampler(model);
    RandomGenerator rng(seed);
    std::int64_t triangles = CountThreePathsAndTriangles(net).second;
    std::vector<double> tieSeries, triangleSeries;
    std::int64_t accepted = 0;
    const double begin = CpuSeconds();
    for (int k = 0; k < kSamples; ++k) {
        for (std::int64_t s = 0; s < steps; ++s) {
            sampler.Step(type, net, rng);
            if (sampler.Toggled) {
                ++accepted;
                triangles += *sampler.TriangleChange(false);
            }
        }
        tieSeries.push_back(static_cast<double>(net.Adjacency.TieCount()));
        triangleSeries.push_back(static_cast<double>(triangles));
    }
    ChainFigures f;
    f.Seconds = CpuSeconds() - begin;
    f.steps = steps;
    f.EssTies = EffectiveSampleSize(tieSeries);
    f.EssTriangles = EffectiveSampleSize(triangleSeries);
    f.Acceptance = static_cast<double>(accepted) / (static_cast<double>(kSamples) * static_cast<double>(steps));
    return f;
}

// The network both chains start from: tie/no-tie steps from the empty network, seed 1.
TStaticSocioNet EquilibriumNetwork(int n, const ModelTerms& model) {
    TStaticSocioNet start;
    start.SizeFor(n, 0);
    MetropolisSampler burnIn(model);
    RandomGenerator rng(1);
    burnIn.TieNoTieSteps(start, rng, 100LL * n);
    return start;
}

// Steps alone on the equilibrium network, the triangle count kept as above: the time of one step
// of each kind.
void Steps(benchmark::State& state, ToggleType type) {
    const int n = static_cast<int>(state.range(0));
    const ModelTerms model = MixingModel(n);
    TStaticSocioNet net = EquilibriumNetwork(n, model);
    MetropolisSampler sampler(model);
    RandomGenerator rng(4);
    std::int64_t triangles = 0;
    for (auto _ : state)
        for (int s = 0; s < 100000; ++s) {
            sampler.Step(type, net, rng);
            if (sampler.Toggled) triangles += *sampler.TriangleChange(false);
        }
    benchmark::DoNotOptimize(triangles);
    state.SetItemsProcessed(state.iterations() * 100000);
}
void BM_Steps_Single(benchmark::State& state) { Steps(state, ToggleType::Single); }
void BM_Steps_TieNoTie(benchmark::State& state) { Steps(state, ToggleType::TieNoTie); }

void BM_TieNoTieAgainstSingleToggle(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const ModelTerms model = MixingModel(n);
    const TStaticSocioNet start = EquilibriumNetwork(n, model);
    ChainFigures tnt, single;
    for (auto _ : state) {
        tnt = RunChain(ToggleType::TieNoTie, start, model, n, 2);
        single = RunChain(ToggleType::Single, start, model, n <= 10000 ? 10LL * n : n, 3);
    }
    state.counters["mean_degree"] = 2.0 * static_cast<double>(start.Adjacency.TieCount()) / n;
    state.counters["ess_ties_tnt"] = tnt.EssTies;
    state.counters["ess_triangles_tnt"] = tnt.EssTriangles;
    state.counters["ess_ties_single"] = single.EssTies;
    state.counters["ess_triangles_single"] = single.EssTriangles;
    state.counters["ess_ties_per_s_tnt"] = tnt.EssTies / tnt.Seconds;
    state.counters["ess_triangles_per_s_tnt"] = tnt.EssTriangles / tnt.Seconds;
    state.counters["ess_ties_per_s_single"] = single.EssTies / single.Seconds;
    state.counters["ess_triangles_per_s_single"] = single.EssTriangles / single.Seconds;
    state.counters["tnt_over_single_ties"] = (tnt.EssTies / tnt.Seconds) / (single.EssTies / single.Seconds);
    state.counters["tnt_over_single_triangles"] =
        (tnt.EssTriangles / tnt.Seconds) / (single.EssTriangles / single.Seconds);
    state.counters["ns_per_step_tnt"] = 1e9 * tnt.SecondsPerStep();
    state.counters["ns_per_step_single"] = 1e9 * single.SecondsPerStep();
    state.counters["step_ratio"] = tnt.SecondsPerStep() / single.SecondsPerStep();
    state.counters["acceptance_tnt"] = tnt.Acceptance;
    state.counters["acceptance_single"] = single.Acceptance;
}

}  // namespace
}  // namespace vellamy

int main(int argc, char** argv) {
    auto* bench = benchmark::RegisterBenchmark("BM_TieNoTieAgainstSingleToggle", vellamy::BM_TieNoTieAgainstSingleToggle);
    bench->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond);
    const char* large = std::getenv("VELLAMY_BENCH_LARGE");
    const bool withLarge = large && std::string(large) == "1";
    if (withLarge) bench->Arg(100000);
    for (auto* steps : {benchmark::RegisterBenchmark("BM_Steps_Single", vellamy::BM_Steps_Single),
                        benchmark::RegisterBenchmark("BM_Steps_TieNoTie", vellamy::BM_Steps_TieNoTie)}) {
        steps->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
        if (withLarge) steps->Arg(100000);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

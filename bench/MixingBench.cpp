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
//
// With VELLAMY_MIXING_START=DIR in the environment the program instead measures the tie/no-tie
// chain alone from start networks kept in DIR ("start-N.txt", made on first use), so that two
// builds of the program (scripts/compare-mixing.sh builds an earlier one from this file) run on
// the same networks: BM_TieNoTieEss/N/samples/interval (ess_per_s: the smallest effective
// sample size of ties, 2-stars and triangles per CPU second) and BM_TieNoTieNsPerStep/N. This
// part uses only what the network object and the sampler offered before it, on purpose.
#include <benchmark/benchmark.h>

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "io/TextWriter.h"
#include "net/NetworkFile.h"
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

// The start network of size n in `folder`: read when there, else made and written. Made as a
// uniform graph of 2n ties (seed 1) settled by 20 n tie/no-tie steps (seed 1).
TStaticSocioNet StartNetwork(const std::string& folder, int n, const ModelTerms& model) {
    const std::string path = folder + "/start-" + std::to_string(n) + ".txt";
    TStaticSocioNet net;
    net.SizeFor(n, 0);
    if (std::filesystem::exists(path)) {
        ReadNetworkFile(path, path, net.Adjacency);
        return net;
    }
    RandomGenerator rng(1);
    while (net.Adjacency.TieCount() < 2LL * n) {
        const auto [i, j] = TStaticSocioNet::RandomDyad(rng, n);
        net.Adjacency.AddTie(i, j);
    }
    MetropolisSampler burnIn(model);
    burnIn.TieNoTieSteps(net, rng, 20LL * n);
    const std::string part = path + ".part";
    TextWriter out(part, part);
    WriteNetworkFile(out, net.Adjacency);
    out.Close();
    std::filesystem::rename(part, path);
    TStaticSocioNet fresh;  // as the other build sees it: read from the file
    fresh.SizeFor(n, 0);
    ReadNetworkFile(path, path, fresh.Adjacency);
    return fresh;
}

std::string StartFolder() {
    const char* folder = std::getenv("VELLAMY_MIXING_START");
    return folder ? folder : "";
}

// The tie/no-tie chain from the start network: `samples` samples `interval` steps apart, the
// ties, 2-stars and triangles kept from every accepted step's changes.
void BM_TieNoTieEss(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto samples = static_cast<std::size_t>(state.range(1));
    const std::int64_t interval = state.range(2);
    const ModelTerms model = MixingModel(n);
    const TStaticSocioNet start = StartNetwork(StartFolder(), n, model);
    double seconds = 0, essTies = 0, essStars = 0, essTriangles = 0;
    for (auto _ : state) {
        TStaticSocioNet net = start;
        MetropolisSampler sampler(model);
        RandomGenerator rng(2);
        std::int64_t triangles = CountThreePathsAndTriangles(net).second, stars = 0;
        for (NodeId v = 1; v <= n; ++v) stars += static_cast<std::int64_t>(net.Degree(v)) * (net.Degree(v) - 1) / 2;
        std::vector<double> tieSeries, starSeries, triangleSeries;
        tieSeries.reserve(samples), starSeries.reserve(samples), triangleSeries.reserve(samples);
        const double begin = CpuSeconds();
        for (std::size_t k = 0; k < samples; ++k) {
            sampler.TieNoTieSteps(net, rng, interval, [&](const MetropolisSampler& step) {
                stars += step.Changes().StarChange[2];
                triangles += *step.TriangleChange(false);
            });
            tieSeries.push_back(static_cast<double>(net.Adjacency.TieCount()));
            starSeries.push_back(static_cast<double>(stars));
            triangleSeries.push_back(static_cast<double>(triangles));
        }
        seconds = CpuSeconds() - begin;
        essTies = EffectiveSampleSize(tieSeries);
        essStars = EffectiveSampleSize(starSeries);
        essTriangles = EffectiveSampleSize(triangleSeries);
    }
    const double ess = std::min({essTies, essStars, essTriangles});
    state.counters["ess"] = ess;
    state.counters["ess_per_s"] = ess / seconds;
    state.counters["ns_per_step"] = 1e9 * seconds / (static_cast<double>(samples) * static_cast<double>(interval));
    state.counters["mean_degree"] = 2.0 * static_cast<double>(start.Adjacency.TieCount()) / n;
}

// Steps alone from the start network, in CPU time.
void BM_TieNoTieNsPerStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const ModelTerms model = MixingModel(n);
    const TStaticSocioNet start = StartNetwork(StartFolder(), n, model);
    constexpr std::int64_t kSteps = 3'000'000;
    double seconds = 0;
    std::int64_t triangles = 0;
    for (auto _ : state) {
        TStaticSocioNet net = start;
        MetropolisSampler sampler(model);
        RandomGenerator rng(3);
        sampler.TieNoTieSteps(net, rng, 1000);  // the tie index made before the clock starts
        const double begin = CpuSeconds();
        sampler.TieNoTieSteps(net, rng, kSteps,
                              [&](const MetropolisSampler& step) { triangles += *step.TriangleChange(false); });
        seconds = CpuSeconds() - begin;
    }
    benchmark::DoNotOptimize(triangles);
    state.counters["ns_per_step"] = 1e9 * seconds / static_cast<double>(kSteps);
}

}  // namespace
}  // namespace vellamy

int main(int argc, char** argv) {
    if (!vellamy::StartFolder().empty()) {
        // samples and their interval: 10^8 steps at most, a few seconds a chain
        benchmark::RegisterBenchmark("BM_TieNoTieEss", vellamy::BM_TieNoTieEss)
            ->Args({1000, 10000, 1000})
            ->Args({10000, 5000, 10000})
            ->Args({100000, 2000, 50000})
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
        benchmark::RegisterBenchmark("BM_TieNoTieNsPerStep", vellamy::BM_TieNoTieNsPerStep)
            ->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    }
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

// The CNet run: arrivals per second at 1000 and 100 000 nodes, mean degree 4, an edge +
// 2-star + triangle model near its equilibrium density, against the plain run at 1000 nodes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "cnet/CNetRun.h"
#include "io/TextWriter.h"
#include "random/Random.h"
#include "reference/LiteralCNet.h"
#include "progress/Progress.h"

namespace vellamy {
namespace {

std::string TempFile(const std::string& name) { return (std::filesystem::temp_directory_path() / name).string(); }

// A run on n nodes whose start network is a random network of 2n ties, and whose model keeps
// the density about there: at mean degree 4 a 2-star change is about 8 and a triangle rare.
void Prepare(CNetRun& run, NodeId n, double arrivals) {
    run.Net.SizeFor(n, 0);
    ModelTerms& model = run.Sampler.Model;
    model.SizeFor(n, 0);
    model.EdgeParam = std::log(4.0 / n) - 0.08;
    model.MaxStar = 2;
    model.StarParams = {0, 0, 0.01};
    model.StarOn[2] = 1;
    model.MaxPoly = 3;
    model.PolyParams = {0, 0, 0, 0.5};
    model.PolyOn[3] = 1;
    run.EndTime = 100;
    run.EventRate = arrivals / run.EndTime;

    run.StartNetName = "SNet-bench-" + std::to_string(n) + ".txt";
    run.StartNetPath = TempFile(run.StartNetName);
    RandomGenerator rng(17);
    Adjacency ties(n);
    while (ties.TieCount() < 2LL * n)
        ties.AddTie(static_cast<NodeId>(rng.UniformInt(n)) + 1, static_cast<NodeId>(rng.UniformInt(n)) + 1);
    TextWriter file(run.StartNetPath, run.StartNetName);
    file.Text("NONODE ").Integer(n).EndLine();
    ties.ForEachTie([&](NodeId i, NodeId j) { file.Integer(i).Text(" ").Integer(j).EndLine(); });
    file.EndLine();
    file.Close();
}

void BM_CNetArrivals(benchmark::State& state) {
    const auto n = static_cast<NodeId>(state.range(0));
    CNetRun run;
    Prepare(run, n, 4e6);
    Progress progress;
    RandomGenerator rng(1);
    std::int64_t arrivals = 0, changes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        run.LoadStartNetwork();
        state.ResumeTiming();
        run.Evolve(rng, progress);
        arrivals += run.Arrivals;
        changes += run.PeriodCount - 1;
    }
    state.SetItemsProcessed(arrivals);
    state.counters["arrivals/s"] = benchmark::Counter(static_cast<double>(arrivals), benchmark::Counter::kIsRate);
    state.counters["changes/run"] = static_cast<double>(changes) / static_cast<double>(state.iterations());
    state.counters["ties at end"] = static_cast<double>(run.Net.Adjacency.TieCount());
    std::filesystem::remove(run.StartNetPath);
}
BENCHMARK(BM_CNetArrivals)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The single-toggle steps alone on the same network and model: what an arrival costs beyond them.
void BM_StepsAlone(benchmark::State& state) {
    const auto n = static_cast<NodeId>(state.range(0));
    CNetRun run;
    Prepare(run, n, 4e6);
    run.LoadStartNetwork();
    RandomGenerator rng(1);
    for (auto _ : state) run.Sampler.SingleToggleStep(run.Net, rng);
    state.counters["steps/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    std::filesystem::remove(run.StartNetPath);
}
BENCHMARK(BM_StepsAlone)->Arg(1000)->Arg(100000);

void BM_PlainCNetArrivals(benchmark::State& state) {
    const auto n = static_cast<NodeId>(state.range(0));
    CNetRun run;
    Prepare(run, n, 4e5);
    const std::string out = TempFile("CNet-bench-plain.txt");
    RandomGenerator rng(1);
    double arrivals = 0;
    for (auto _ : state) {
        reference::LiteralRunCNet(run.Net, run.Sampler, rng, run.EndTime, run.EventRate, run.StartNetPath, out);
        arrivals += run.EventRate * run.EndTime;  // expected: the plain run does not count them
    }
    state.counters["arrivals/s"] = benchmark::Counter(arrivals, benchmark::Counter::kIsRate);
    std::filesystem::remove(run.StartNetPath);
    std::filesystem::remove(out);
}
BENCHMARK(BM_PlainCNetArrivals)->Arg(1000)->Unit(benchmark::kMillisecond);

// The CNet file of a run with many changes: sorting the records and writing the times.
void BM_CNetFile(benchmark::State& state) {
    CNetRun run;
    Prepare(run, 100000, 4e6);
    Progress progress;
    RandomGenerator rng(2);
    run.LoadStartNetwork();
    run.Evolve(rng, progress);
    run.CNetFileName = "CNet-bench.txt";
    run.CNetFilePath = TempFile(run.CNetFileName);
    for (auto _ : state) run.WriteCNetFile();
    state.counters["lines"] = static_cast<double>(run.PeriodCount + 2 + run.TieRecords.size());
    std::filesystem::remove(run.StartNetPath);
    std::filesystem::remove(run.CNetFilePath);
}
BENCHMARK(BM_CNetFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vellamy

BENCHMARK_MAIN();

// Logistic-regression files: one file at N = 1000 (stars 2..3, 3-path, triangle, one
// attribute), one at N = 200 with the path and poly recount up to size 5, and the literal
// recount per dyad on the same network for the ratio.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "io/TextWriter.h"
#include "logreg/LogRegFile.h"
#include "net/TStaticSocioNet.h"
#include "random/Random.h"
#include "stats/ChangeKernel.h"
#include "reference/LiteralStatistics.h"
#include "progress/Progress.h"

namespace vellamy {
namespace {

// Draws uniform random node pairs with seed 8 until the tie count reaches meanDegree * n / 2, for
// example 2000 ties at n = 1000 and degree 4, then gives each node a value of 0 or 1 in attribute
// 1.
TStaticSocioNet RandomNet(int n, double meanDegree) {
    TStaticSocioNet net;
    net.SizeFor(n, 1);
    RandomGenerator rng(8);
    // The loop checks the tie count, not the number of draws, so pairs that add no tie are simply
    // drawn again.
    while (net.Adjacency.TieCount() < static_cast<std::int64_t>(meanDegree * n / 2))
        net.Adjacency.AddTie(static_cast<NodeId>(rng.UniformInt(n)) + 1, static_cast<NodeId>(rng.UniformInt(n)) + 1);
    for (int v = 1; v <= n; ++v) net.Attributes[1][v] = static_cast<std::uint8_t>(rng.UniformInt(2));
    return net;
}

std::string OutputPath() { return (std::filesystem::temp_directory_path() / "vellamy-bench-logreg.txt").string(); }

// Each iteration rewrites the whole file for the same network at one temporary path, which is
// removed after the run.
void WriteFile(benchmark::State& state, int n, double meanDegree, const LogRegStops& stops) {
    TStaticSocioNet net = RandomNet(n, meanDegree);
    Progress progress;
    for (auto _ : state) {
        TextWriter out(OutputPath(), "bench");
        WriteLogRegLines(net, stops, out, progress);
        out.Close();
    }
    // The lines counter is the dyad count n(n-1)/2, for example 499 500 at n = 1000, and is not
    // counted from the file.
    state.counters["lines"] = static_cast<double>(n) * (n - 1) / 2;
    std::filesystem::remove(OutputPath());
}

void BM_LogRegFile_N1000_Stars3_Path3_Triangle_Attribute(benchmark::State& state) {
    WriteFile(state, 1000, 4, {3, 3, 3, 0});
}
void BM_LogRegFile_N200_Recount5(benchmark::State& state) { WriteFile(state, 200, 4, {0, 5, 5, 0}); }

// Per dyad: the fast recount against the literal two full counts, on the same dyads.
void BM_RecountPerDyad_N200_Size5(benchmark::State& state) {
    TStaticSocioNet net = RandomNet(200, 4);
    // Seed 3 is used here and in the literal benchmark below, on the same seed-8 network, so both
    // recount the same sequence of dyads.
    RandomGenerator rng(3);
    ChangeKernel kernel;
    for (auto _ : state) {
        const auto [i, j] = net.PickRandomDyad(rng);
        kernel.RecountPathPolyChange(net, i, j, 0, 5, 5);
        // DoNotOptimize keeps the recount from being dropped as unused work.
        benchmark::DoNotOptimize(kernel.PathChange[5]);
    }
}
void BM_RecountPerDyad_N200_Size5_LiteralReference(benchmark::State& state) {
    TStaticSocioNet net = RandomNet(200, 4);
    reference::LiteralNet literal(net);
    std::vector<std::int64_t> paths(201), polys(201);
    RandomGenerator rng(3);
    for (auto _ : state) {
        const auto [i, j] = net.PickRandomDyad(rng);
        literal.RecountPathPolyChange(i, j, 0, 5, 5, paths, polys);
        benchmark::DoNotOptimize(paths[5]);
    }
}

BENCHMARK(BM_LogRegFile_N1000_Stars3_Path3_Triangle_Attribute)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LogRegFile_N200_Recount5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecountPerDyad_N200_Size5)->Unit(benchmark::kMicrosecond);
// The literal reference runs a fixed 20 iterations and reports milliseconds, while the fast
// recount reports microseconds, so convert units before taking the ratio.
BENCHMARK(BM_RecountPerDyad_N200_Size5_LiteralReference)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace vellamy

BENCHMARK_MAIN();

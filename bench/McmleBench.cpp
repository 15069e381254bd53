// The maximum-likelihood fit: the 1000-node reference network (edge, 2-star, triangle) fitted
// whole from its file, in CPU time (statnet ergm 4.6.0 takes 4.1 s on the same machine), with
// the sampler steps it used; and a network of 100 000 nodes, mean degree 4, drawn from seed 1
// (a Bernoulli graph), fitted on every core, in wall time; the same at 10^6 nodes and 2 * 10^6
// ties with VELLAMY_BENCH_LARGE=1 in the environment:
//   bench_mcmle --benchmark_filter=Reference
//   bench_mcmle --benchmark_filter=Large/100000
//   VELLAMY_BENCH_LARGE=1 bench_mcmle --benchmark_filter=Large/1000000
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "io/TextWriter.h"
#include "net/NetworkFile.h"
#include "parallel/UnitRunner.h"
#include "progress/Progress.h"
#include "random/Random.h"
#include "support/TempFolder.h"
#include "tasks/FitTask.h"

namespace vellamy {
namespace {

const std::string kData = std::string(VELLAMY_EXAMPLES) + "/../tests/data/";

// Means over the benchmark's iterations (one seed each).
void Report(benchmark::State& state, const FitOutcome& outcome) {
    const McmleFit& fit = outcome.Fits.at(0);
    const auto add = [&](const char* name, double value) {
        state.counters[name] = benchmark::Counter(state.counters[name].value + value, benchmark::Counter::kAvgIterations);
    };
    add("steps", static_cast<double>(fit.Steps));
    add("iterations", fit.Iterations);
    add("converged", fit.Converged ? 1 : 0);
}

void BM_FitReference(benchmark::State& state) {
    testing::TempFolder folder;
    folder.Write("none.txt", "Attrs:0\r\n");
    FitInputs inputs;
    inputs.Folder = folder.Path();
    inputs.Net = kData + "ergm-mle-1000.net.txt";
    inputs.AttFile = "none.txt";
    inputs.StarStop = 2, inputs.PolyStop = 3;
    inputs.Jobs = static_cast<std::int32_t>(state.range(0));
    std::uint64_t seed = 0;
    for (auto _ : state) {
        Progress progress;
        TaskResult result;
        Report(state, FitNetworks(inputs, ++seed, progress, result));
    }
}
BENCHMARK(BM_FitReference)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(5);

void BM_FitLarge(benchmark::State& state) {
    testing::TempFolder folder;
    folder.Write("none.txt", "Attrs:0\r\n");
    const auto nodes = static_cast<NodeId>(state.range(0));
    {
        // 2n distinct ties drawn uniformly: mean degree 4.
        RandomGenerator rng(1);
        Adjacency ties(nodes);
        while (ties.TieCount() < 2 * static_cast<std::int64_t>(nodes)) {
            const auto [i, j] = TStaticSocioNet::RandomDyad(rng, nodes);
            ties.AddTie(i, j);
        }
        TextWriter out(folder.File("large.txt"), "large.txt");
        WriteNetworkFile(out, ties);
        out.Close();
    }
    FitInputs inputs;
    inputs.Folder = folder.Path();
    inputs.Net = "large.txt";
    inputs.AttFile = "none.txt";
    inputs.StarStop = 2, inputs.PolyStop = 3;
    inputs.Jobs = DefaultJobs();
    for (auto _ : state) {
        Progress progress;
        TaskResult result;
        Report(state, FitNetworks(inputs, 1, progress, result));
    }
}

}  // namespace
}  // namespace vellamy

int main(int argc, char** argv) {
    auto* large = benchmark::RegisterBenchmark("BM_FitLarge", vellamy::BM_FitLarge);
    large->Arg(100'000)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
    const char* huge = std::getenv("VELLAMY_BENCH_LARGE");
    if (huge && std::string(huge) == "1") large->Arg(1'000'000);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

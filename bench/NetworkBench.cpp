// The network object: toggles and tie tests at mean degree 4, and the memory of a sparse
// network of 100 000 nodes (reported as a counter).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>

#include "net/TStaticSocioNet.h"
#include "random/Random.h"

namespace vellamy {
namespace {

// Heap bytes in use, from the C library's allocator.
std::size_t HeapInUse() {
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void FillRandom(Adjacency& net, std::int64_t ties, RandomGenerator& rng) {
    const auto n = static_cast<std::uint64_t>(net.NodeCount());
    while (net.TieCount() < ties)
        net.AddTie(static_cast<NodeId>(rng.UniformInt(n)) + 1, static_cast<NodeId>(rng.UniformInt(n)) + 1);
}

void BM_ToggleAndTieTest(benchmark::State& state) {
    const auto n = static_cast<NodeId>(state.range(0));
    RandomGenerator rng(5);
    Adjacency net(n);
    FillRandom(net, 2LL * n, rng);
    for (auto _ : state) {
        auto a = static_cast<NodeId>(rng.UniformInt(n)) + 1, b = static_cast<NodeId>(rng.UniformInt(n)) + 1;
        if (a == b) continue;
        benchmark::DoNotOptimize(net.Tie(a, b));
        net.Toggle(a, b);
        net.Toggle(a, b);
    }
}
BENCHMARK(BM_ToggleAndTieTest)->Arg(1000)->Arg(100000);

void BM_MemoryAt100000Nodes(benchmark::State& state) {
    for (auto _ : state) {
        std::size_t before = HeapInUse();
        auto net = std::make_unique<TStaticSocioNet>();
        net->SizeFor(100000, 1);
        RandomGenerator rng(9);
        FillRandom(net->Adjacency, 200000, rng);  // mean degree 4
        state.counters["MB"] = static_cast<double>(HeapInUse() - before) / 1e6;
    }
}
BENCHMARK(BM_MemoryAt100000Nodes)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vellamy

BENCHMARK_MAIN();

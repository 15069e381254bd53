// Every task with units on 1, 2, 4 and 8 workers, in process, wall-clock time, each on at least
// 20 units: an infection batch of 10 networks x 20 runs, 20 LogReg files of 300 nodes, a CNet
// batch of 200 networks, a simulation of 20 chains (the example's model, 200 samples) and the
// pseudo-likelihood fit of 20 networks of 300 nodes and their maximum-likelihood fit (edge, 2-star,
// triangle). The ratio of the /1 time to the /W time is what W cores give; divided by W, the
// efficiency.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "infect/InfectFixture.h"
#include "progress/Progress.h"
#include "random/Random.h"
#include "support/TempFolder.h"
#include "tasks/CNetTask.h"
#include "tasks/FitTask.h"
#include "tasks/InfectTask.h"
#include "tasks/LogRegTask.h"
#include "tasks/MpleTask.h"
#include "tasks/SimulateTask.h"

namespace vellamy {
namespace {

using testing::CrLf;

// A random network file on n nodes with `ties` ties.
std::string RandomNetwork(int n, int ties, std::uint64_t seed) {
    // Each call seeds its own generator, so a file depends only on its seed; the callers pass
    // distinct seeds (1 to 20 for the LogReg files, 5 for the CNet start), so the files differ
    // from each other yet are the same on every run.
    RandomGenerator rng(seed);
    Adjacency net(n);
    // Draws until the tie count reaches `ties`, so `ties` must not exceed the number of possible
    // ties or the loop never ends; 900 on 300 nodes gives mean degree 2 * 900 / 300 = 6.
    while (net.TieCount() < ties)
        net.AddTie(static_cast<NodeId>(rng.UniformInt(n)) + 1, static_cast<NodeId>(rng.UniformInt(n)) + 1);
    // A NONODE header, one "i j" line per tie and a closing empty line, all with CRLF endings, as
    // the scaling benchmark writes its SNet.txt.
    std::string text = "NONODE " + std::to_string(n) + "\r\n";
    net.ForEachTie([&](NodeId i, NodeId j) { text += std::to_string(i) + " " + std::to_string(j) + "\r\n"; });
    return text + "\r\n";
}

const testing::TempFolder& InfectFolder() {
    static const testing::TempFolder folder;
    // A function-local static is set up once per process, after `folder` above it, so the files
    // are written on the first call only and every worker count then reads the same inputs.
    static const bool written = [] {
        const testing::InfectSettings s{.Nodes = 300, .Nets = 10, .Runs = 20, .EndTime = 40, .Rate = "0.3",
                                        .HostSize = 50, .MutationRate = "0.01"};
        testing::WriteInputs(folder, s, "");
        // One CNet file per network, CNet1 to CNet10, with k as the seed so each network differs.
        for (int k = 1; k <= s.Nets; ++k)
            folder.Write("CNet" + std::to_string(k) + ".txt", testing::RandomCNetText(s.Nodes, 40, 0.01, k, false, 1.5));
        return true;
    }();
    (void)written;
    return folder;
}

const testing::TempFolder& LogRegFolder() {
    static const testing::TempFolder folder;
    static const bool written = [] {
        // Also read by the MPLE and fit benchmarks below, so those three tasks work on the same 20
        // networks.
        for (int k = 1; k <= 20; ++k) folder.Write("SNet" + std::to_string(k) + ".txt", RandomNetwork(300, 900, k));
        std::string att = "ATTS: 1\r\n";
        // Alternating values, node 1 gets 1 and node 2 gets 0, so the attribute splits the nodes
        // in half.
        for (int v = 1; v <= 300; ++v) att += std::to_string(v % 2) + "\r\n";
        folder.Write("att.txt", att);
        return true;
    }();
    (void)written;
    return folder;
}

const testing::TempFolder& CNetFolder() {
    static const testing::TempFolder folder;
    static const bool written = [] {
        // 2000 ties on 1000 nodes is mean degree 4, and the edge term starts from log(4 / 1000),
        // about -5.52, less 0.08.
        folder.Write("SNet.txt", RandomNetwork(1000, 2000, 5));
        folder.Write("CParams.evn",
                     CrLf({"NODES 1000", "NETS  200", "ATTRS 0", "ENDT  100", "RATE  200",
                           "EDGE:      " + std::to_string(std::log(4.0 / 1000) - 0.08), "STARS:     0.01", "PATHS:     ",
                           "POLYS:     0.5"}));
        return true;
    }();
    (void)written;
    return folder;
}

const testing::TempFolder& SimulateFolder() {
    static const testing::TempFolder folder;
    static const bool written = [] {
        // The example's files are copied in whole, so the simulation uses the example's model
        // unchanged.
        std::filesystem::copy(VELLAMY_EXAMPLES, folder.Path(), std::filesystem::copy_options::recursive);
        return true;
    }();
    (void)written;
    return folder;
}

// Wall-clock time at 1, 2, 4 and 8 workers.
void Workers(benchmark::internal::Benchmark* bench) {
    bench->ArgName("jobs")->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);
}

// The folder is made before the timed loop, so writing the inputs on the first call is not counted
// in any iteration's time.
void BM_InfectBatch10x20(benchmark::State& state) {
    const auto& folder = InfectFolder();
    for (auto _ : state) {
        Progress progress;
        RunInfect({.Folder = folder.Path(), .Jobs = static_cast<std::int32_t>(state.range(0))}, 1, progress);
    }
}
BENCHMARK(BM_InfectBatch10x20)->Apply(Workers);

void BM_LogReg20FilesN300(benchmark::State& state) {
    const auto& folder = LogRegFolder();
    for (auto _ : state) {
        Progress progress;
        RunLogReg({.Folder = folder.Path(), .Count = 20, .AttFile = "att.txt", .StarStop = 3, .PathStop = 3,
                   .PolyStop = 3, .Jobs = static_cast<std::int32_t>(state.range(0))},
                  progress);
    }
}
BENCHMARK(BM_LogReg20FilesN300)->Apply(Workers);

void BM_CNetBatch200(benchmark::State& state) {
    const auto& folder = CNetFolder();
    for (auto _ : state) {
        Progress progress;
        RunCNetTask({.Folder = folder.Path(), .ConsecutiveNets = false, .Jobs = static_cast<std::int32_t>(state.range(0))},
                    1, progress);
    }
}
BENCHMARK(BM_CNetBatch200)->Apply(Workers);

void BM_Simulate20Chains(benchmark::State& state) {
    const auto& folder = SimulateFolder();
    for (auto _ : state) {
        Progress progress;
        RunSimulate({.Folder = folder.Path(), .SaveNets = false, .StarStop = 2, .PathStop = 3, .PolyStop = 3,
                     .Chains = 20, .Jobs = static_cast<std::int32_t>(state.range(0))},
                    1, progress);
    }
}
BENCHMARK(BM_Simulate20Chains)->Apply(Workers);

void BM_Mple20NetworksN300(benchmark::State& state) {
    const auto& folder = LogRegFolder();
    for (auto _ : state) {
        Progress progress;
        RunMple({.Folder = folder.Path(), .Count = 20, .AttFile = "att.txt", .StarStop = 3, .PathStop = 3,
                 .PolyStop = 3, .FromNetworks = true, .Jobs = static_cast<std::int32_t>(state.range(0))},
                progress);
    }
}
BENCHMARK(BM_Mple20NetworksN300)->Apply(Workers);

void BM_Fit20NetworksN300(benchmark::State& state) {
    const auto& folder = LogRegFolder();
    // The inputs are the same for every iteration, so they are filled once outside the timed loop.
    FitInputs inputs;
    inputs.Folder = folder.Path();
    inputs.Count = 20;
    inputs.AttFile = "att.txt";
    inputs.Terms = "edge,star2,triangle";
    inputs.Jobs = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        Progress progress;
        RunFit(inputs, 1, progress);
    }
}
BENCHMARK(BM_Fit20NetworksN300)->Apply(Workers);

}  // namespace
}  // namespace vellamy

// Supplies main, which runs every benchmark registered in this file.
BENCHMARK_MAIN();

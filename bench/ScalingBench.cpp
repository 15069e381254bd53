// What more workers give on one large run of work: an infection batch of 8 runs on one CNet
// network of 100 000 nodes (the example's settings scaled to that size; the network made here,
// from seed 1), and the pairwise distances of 50 000 sequences of 500 sites. Both at 1, 2, 4
// and 8 workers, wall-clock time; the batch with the peak of its heap beside its time
// ("peak_MB": one network plus each worker's run state), the distances with the time a pair
// ("per_pair", of the workers together).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "infect/DistanceFiles.h"
#include "infect/InfectionNet.h"
#include "io/TextReader.h"
#include "net/Adjacency.h"
#include "parallel/SpareWorkers.h"
#include "progress/Progress.h"
#include "random/Random.h"
#include "tasks/CNetTask.h"
#include "tasks/InfectTask.h"

namespace vellamy {
namespace {

constexpr int kLargeNodes = 100000;

// Wall-clock time at 1, 2, 4 and 8 workers.
void Workers(benchmark::internal::Benchmark* bench) {
    bench->ArgName("jobs")->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);
}

std::size_t HeapInUse() {
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The heap's largest size while it lives, polled every millisecond.
class HeapPeak {
public:
    HeapPeak() : base_(HeapInUse()), peak_(base_), poller_([this] {
        while (!done_.load()) {
            const std::size_t now = HeapInUse();
            if (now > peak_.load()) peak_ = now;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }) {}
    ~HeapPeak() { Stop(); }
    double Megabytes() {
        Stop();
        return static_cast<double>(peak_.load() - base_) / 1e6;
    }

private:
    void Stop() {
        done_ = true;
        if (poller_.joinable()) poller_.join();
    }
    std::size_t base_;
    std::atomic<std::size_t> peak_;
    std::atomic<bool> done_{false};
    std::thread poller_;
};

// The example folder at N = 100 000: a random start network of the example's mean degree
// (92 ties on 60 nodes), its CNet model with the edge term and the event rate scaled so that
// the mean degree and the proposals per node stay, one CNet network made from seed 1, and an
// infection batch of 8 runs on it. Made once, kept in the temporary folder.
const std::filesystem::path& LargeInfectFolder() {
    static const std::filesystem::path folder = [] {
        const auto path = std::filesystem::temp_directory_path() / "vellamy-bench-infect-100000";
        std::filesystem::remove_all(path);
        std::filesystem::copy(VELLAMY_EXAMPLES, path, std::filesystem::copy_options::recursive);
        const double scale = kLargeNodes / 60.0;
        {
            RandomGenerator rng(1);
            Adjacency ties(kLargeNodes);
            while (ties.TieCount() < static_cast<std::int64_t>(92 * scale))
                ties.AddTie(static_cast<NodeId>(rng.UniformInt(kLargeNodes)) + 1,
                            static_cast<NodeId>(rng.UniformInt(kLargeNodes)) + 1);
            std::ofstream out(path / "SNet.txt", std::ios::binary);
            out << "NONODE " << kLargeNodes << "\r\n";
            ties.ForEachTie([&](NodeId i, NodeId j) { out << i << ' ' << j << "\r\n"; });
            out << "\r\n";
        }
        {
            std::ofstream out(path / "CParams.evn", std::ios::binary);
            out << "Nodes:" << kLargeNodes << "\r\nNets: 1\r\nAttrs:0\r\nEndT: 100\r\nRate: " << 20 * scale
                << "\r\nEdge:      " << -2.4 - std::log(scale) << "\r\nStars:     -0.08\r\nPaths:     \r\nPolys:     0.5\r\n";
        }
        {
            std::ofstream out(path / "IParams.evn", std::ios::binary);
            out << "Nodes:" << kLargeNodes << "\r\nNets: 1\r\nReps: 8\r\nEndT: 100\r\nRate: 0.05\r\nHost: 100\r\nIndex:1\r\n";
        }
        Progress progress;
        RunCNetTask({.Folder = path, .ConsecutiveNets = false}, 1, progress);
        return path;
    }();
    return folder;
}

void BM_InfectOneNetwork100000x8Runs(benchmark::State& state) {
    const auto& folder = LargeInfectFolder();
    double peak = 0;
    for (auto _ : state) {
        HeapPeak heap;
        Progress progress;
        RunInfect({.Folder = folder, .Sequences = SequenceOutput::None, .Jobs = static_cast<std::int32_t>(state.range(0))},
                  1, progress);
        peak = std::max(peak, heap.Megabytes());
    }
    state.counters["peak_MB"] = peak;
    // The infected count of the batch's summary line, the average over its 8 runs.
    TextReader summary((folder / kSummaryFileName).string(), kSummaryFileName);
    state.counters["infected"] = static_cast<double>(summary.ReadReal());
}
BENCHMARK(BM_InfectOneNetwork100000x8Runs)->Apply(Workers);

// 50 000 samples of 500 sites: states drawn from seed 1 around a common sequence, each site
// changed with probability 3/4, so the distances spread about 375 as a saturating run's do.
InfectionNet& Samples50000() {
    static InfectionNet net = [] {
        constexpr std::int32_t count = 50000;
        InfectionNet samples;
        samples.NodeCount = count;
        RandomGenerator rng(1);
        std::vector<std::uint8_t> common(InfectionNet::SiteCount + 1);
        for (auto& s : common) s = static_cast<std::uint8_t>(rng.UniformInt(4));
        std::vector<InfectionNet::PackedSeq> packed;
        samples.InfectionOrder = {0};
        for (std::int32_t v = 1; v <= count; ++v) {
            auto states = common;
            for (int l = 1; l <= InfectionNet::SiteCount; ++l)
                if (rng.UniformInt(4) != 0) states[l] = static_cast<std::uint8_t>(rng.UniformInt(4));
            packed.push_back(InfectionNet::Pack(states));
            samples.InfectionOrder.push_back(v);
        }
        samples.SetSamples(packed);
        samples.InfectedCount = count;
        return samples;
    }();
    return net;
}

void BM_DistancePairs50000(benchmark::State& state) {
    InfectionNet& net = Samples50000();
    const auto threads = static_cast<std::int32_t>(state.range(0));
    Progress progress;
    for (auto _ : state) {
        SpareWorkers spare;
        spare.Add(threads - 1);
        net.ComputeDistances(progress, &spare, threads);
        benchmark::DoNotOptimize(net.DistanceVariance);
    }
    // Seconds a pair, printed with its prefix ("2.1n": 2.1 ns).
    const double pairs = 50000.0 * 49999.0 / 2;
    state.counters["per_pair"] =
        benchmark::Counter(pairs, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["mean"] = static_cast<double>(net.MeanDistance);
}
BENCHMARK(BM_DistancePairs50000)->Apply(Workers);

}  // namespace
}  // namespace vellamy

BENCHMARK_MAIN();

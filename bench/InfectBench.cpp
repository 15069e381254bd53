// The infection task: the distances of one run with 2000 infected nodes and one infection run
// over N = 1000 nodes and 1000 periods, each fast against the plain method in one run; then
// the fast spread alone over N = 100 000 nodes, mean degree 4 and 100 000 periods, with its
// heap (counter "MB") beside the time. Last, the example folder's whole batch (10 networks x 20
// runs over 60 nodes) without and with its sequence files, on one worker.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "infect/InfectionNet.h"
#include "tasks/CNetTask.h"
#include "tasks/InfectTask.h"
#include "io/TextWriter.h"
#include "random/Random.h"
#include "reference/LiteralInfection.h"
#include "progress/Progress.h"

namespace vellamy {
namespace {

std::size_t HeapInUse() {
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// An evolving network of mean degree 4 in the CNet layout: 2n start ties, then periods - 1
// changes at exponential times of rate 1, alternately the end of a random present tie and the
// formation of a tie on a new dyad, so the degree stays about 4.
std::string WriteEvolvingNetwork(std::int32_t n, std::int32_t periods, std::uint64_t seed) {
    RandomGenerator rng(seed);
    struct Open {
        std::int32_t I, J;
        double Start;
    };
    std::vector<Open> present;
    std::vector<TieRecord> closed;
    auto newDyad = [&](double start) {
        auto a = static_cast<std::int32_t>(rng.UniformInt(n)) + 1, b = static_cast<std::int32_t>(rng.UniformInt(n)) + 1;
        while (a == b) b = static_cast<std::int32_t>(rng.UniformInt(n)) + 1;
        present.push_back({std::min(a, b), std::max(a, b), start});
    };
    for (std::int64_t k = 0; k < 2LL * n; ++k) newDyad(0);
    std::vector<double> times = {0};
    double clock = 0;
    for (std::int32_t change = 1; change < periods; ++change) {
        clock += -std::log(1 - rng.UniformReal());
        times.push_back(clock);
        if (change % 2 == 1) {
            const auto r = rng.UniformInt(present.size());
            closed.push_back({present[r].I, present[r].J, present[r].Start, clock});
            present[r] = present.back();
            present.pop_back();
        } else {
            newDyad(clock);
        }
    }
    times.push_back(clock + 1);
    for (const Open& tie : present) closed.push_back({tie.I, tie.J, tie.Start, times.back()});
    // A dyad drawn twice keeps its later record, as in a real file it would have one.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("vellamy-bench-cnet-" + std::to_string(n) + "-" + std::to_string(periods) + ".txt"))
                                 .string();
    TextWriter file(path, path);
    file.Integer(periods).EndLine();
    for (double t : times) file.Real(t).EndLine();
    for (const TieRecord& tie : closed) {
        file.Integer(tie.I).Text(" ").Integer(tie.J).Text(" ").Real(tie.TieStart).Text(" ").Real(tie.TieEnd);
        file.EndLine();
    }
    file.Close();
    return path;
}

std::unique_ptr<InfectionNet> SpreadInputs(std::int32_t n, std::int32_t periods, double rate) {
    auto net = std::make_unique<InfectionNet>();
    net->NodeCount = n;
    net->InfectionRate = rate;
    net->NetFilePath = net->NetFileName = WriteEvolvingNetwork(n, periods, 7);
    net->LoadNetFile();
    std::filesystem::remove(net->NetFilePath);
    return net;
}

// 2000 sampled sequences: random states with about a quarter of the sites shared.
struct DistanceInputs {
    static constexpr std::int32_t Count = 2000;
    InfectionNet fast;
    std::unique_ptr<reference::LiteralInfection> literal;
    DistanceInputs() {
        fast.NodeCount = Count;
        RandomGenerator rng(3);
        std::vector<std::uint8_t> common(InfectionNet::SiteCount + 1);
        for (auto& s : common) s = static_cast<std::uint8_t>(rng.UniformInt(4));
        std::vector<InfectionNet::PackedSeq> packed;
        InfectionNet tiny;  // the literal copies the settings only; keep its tie matrices small
        tiny.NodeCount = Count;
        literal = std::make_unique<reference::LiteralInfection>(tiny);
        literal->SampledSeq.resize(Count + 1);
        literal->InfectionOrder = {0};
        for (std::int32_t v = 1; v <= Count; ++v) {
            auto states = common;
            for (int l = 1; l <= InfectionNet::SiteCount; ++l)
                if (rng.UniformInt(4) != 0) states[l] = static_cast<std::uint8_t>(rng.UniformInt(4));
            packed.push_back(InfectionNet::Pack(states));
            std::copy(states.begin(), states.end(), literal->SampledSeq[v].begin());
            literal->InfectionOrder.push_back(v);
        }
        fast.SetSamples(packed);
        fast.InfectedCount = literal->InfectedCount = Count;
    }
};

DistanceInputs& Distances() {
    static DistanceInputs inputs;
    return inputs;
}

void BM_Distances2000Fast(benchmark::State& state) {
    auto& in = Distances();
    Progress progress;
    for (auto _ : state) {
        in.fast.ComputeDistances(progress);
        benchmark::DoNotOptimize(in.fast.DistanceVariance);
    }
    state.counters["mean"] = static_cast<double>(in.fast.MeanDistance);
}
BENCHMARK(BM_Distances2000Fast)->Unit(benchmark::kMillisecond);

void BM_Distances2000Literal(benchmark::State& state) {
    auto& in = Distances();
    for (auto _ : state) {
        in.literal->ComputeDistances();
        benchmark::DoNotOptimize(in.literal->DistanceVariance);
    }
    state.counters["mean"] = static_cast<double>(in.literal->MeanDistance);
}
BENCHMARK(BM_Distances2000Literal)->Unit(benchmark::kMillisecond);

InfectionNet& Spread1000() {
    static auto net = SpreadInputs(1000, 1000, 0.5);
    return *net;
}

void BM_Spread1000Fast(benchmark::State& state) {
    auto& net = Spread1000();
    Progress progress;
    RandomGenerator rng;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        rng.Seed(seed++);
        net.SpreadInfection(rng, progress);
    }
    state.counters["infected"] = net.InfectedCount;
}
BENCHMARK(BM_Spread1000Fast)->Unit(benchmark::kMillisecond);

void BM_Spread1000Literal(benchmark::State& state) {
    auto& net = Spread1000();
    reference::LiteralInfection literal(net);
    RandomGenerator rng;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        rng.Seed(seed++);
        literal.SpreadInfection(rng);
    }
    state.counters["infected"] = literal.InfectedCount;
}
BENCHMARK(BM_Spread1000Literal)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Spread100000Fast(benchmark::State& state) {
    const std::size_t before = HeapInUse();
    auto net = SpreadInputs(100000, 100000, 0.5);
    Progress progress;
    RandomGenerator rng;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        rng.Seed(seed++);
        net->SpreadInfection(rng, progress);
    }
    state.counters["infected"] = net->InfectedCount;
    state.counters["records"] = static_cast<double>(net->Net().Ties.size());
    state.counters["MB"] = static_cast<double>(HeapInUse() - before) / 1e6;
}
BENCHMARK(BM_Spread100000Fast)->Unit(benchmark::kMillisecond);

// A copy of the example folder with the CNet files of its CNet task, removed at exit.
struct ExampleFolder {
    std::filesystem::path Path = std::filesystem::temp_directory_path() / "vellamy-bench-example";
    ExampleFolder() {
        std::filesystem::remove_all(Path);
        std::filesystem::copy(VELLAMY_EXAMPLES, Path, std::filesystem::copy_options::recursive);
        Progress progress;
        RunCNetTask({.Folder = Path, .ConsecutiveNets = false}, 7, progress);
    }
    ~ExampleFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(Path, ignored);
    }
};

void ExampleBatch(benchmark::State& state, SequenceOutput sequences) {
    static ExampleFolder folder;
    Progress progress;
    std::uint64_t seed = 1;
    for (auto _ : state) RunInfect({.Folder = folder.Path, .Sequences = sequences}, seed++, progress);
}

void BM_ExampleBatchNoSequences(benchmark::State& state) { ExampleBatch(state, SequenceOutput::None); }
BENCHMARK(BM_ExampleBatchNoSequences)->Unit(benchmark::kMillisecond);

void BM_ExampleBatchAllSequences(benchmark::State& state) { ExampleBatch(state, SequenceOutput::All); }
BENCHMARK(BM_ExampleBatchAllSequences)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vellamy

BENCHMARK_MAIN();

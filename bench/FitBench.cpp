// The pseudo-likelihood fit: 200 files of 30 nodes (from the LogReg files and from the
// networks), one network of N = 1000 and one of N = 4000 from the network file (edge, 2-star,
// triangle, one attribute). A counting allocator gives the peak memory of the fit beyond the
// network it loads.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "io/TextWriter.h"
#include "io/WorkingFolder.h"
#include "logreg/LogRegFile.h"
#include "net/NetworkFile.h"
#include "net/TStaticSocioNet.h"
#include "progress/Progress.h"
#include "random/Random.h"
#include "tasks/LogRegTask.h"
#include "tasks/MpleTask.h"
#include "tasks/SimulateTask.h"

namespace {
// Bytes now held by every counted block and the highest total seen since the last reset; both use
// the usable block size, so allocator slack is counted too.
std::atomic<std::int64_t> gCurrent{0}, gPeak{0};
void Count(void* p) {
    if (!p) return;
    // fetch_add returns the old total, so the block is added again to get the new one: 100 held
    // plus a 32-byte block gives 132.
    const auto now = gCurrent.fetch_add(static_cast<std::int64_t>(malloc_usable_size(p))) +
                     static_cast<std::int64_t>(malloc_usable_size(p));
    // The peak is raised only while the new total exceeds it; a failed compare_exchange_weak
    // reloads peak, and the loop retries until it stores the total or another thread has stored a
    // higher one.
    for (auto peak = gPeak.load(); now > peak && !gPeak.compare_exchange_weak(peak, now);) {
    }
}
void Uncount(void* p) {
    // Subtracts the same usable size that Count added for this block, so a block's allocation and
    // its release cancel out.
    if (p) gCurrent.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(p)));
}
void* Allocate(std::size_t size) {
    // A zero-byte request still gets a distinct non-null block, as operator new must return one.
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    Count(p);
    return p;
}
void* AllocateAligned(std::size_t size, std::align_val_t align) {
    const auto a = static_cast<std::size_t>(align);
    // std::aligned_alloc needs the size to be a multiple of the alignment, so it is rounded up: 10
    // bytes at alignment 64 asks for 64.
    void* p = std::aligned_alloc(a, (size + a - 1) / a * a);
    if (!p) throw std::bad_alloc();
    Count(p);
    return p;
}
void Free(void* p) {
    Uncount(p);
    std::free(p);
}
}  // namespace

// These replace the global operators, so every new and delete in the program, the benchmark
// library's included, goes through the counter.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
// Every form of delete ends in Free: the size and alignment are not needed, because std::free
// releases both malloc and aligned_alloc blocks.
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
void operator delete(void* p, std::size_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t) noexcept { Free(p); }
void operator delete(void* p, std::align_val_t) noexcept { Free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Free(p); }

namespace vellamy {
namespace {

namespace fs = std::filesystem;

// One folder per name under the temporary directory; create_directories does nothing if it already
// exists, so the same folder is used again on a later run.
fs::path Folder(const std::string& name) {
    const fs::path folder = fs::temp_directory_path() / ("vellamy-bench-fit-" + name);
    fs::create_directories(folder);
    return folder;
}

void WriteText(const fs::path& file, const std::string& text) {
    TextWriter out(file.string(), file.filename().string());
    out.Text(text);
    out.EndLine();
    out.Close();
}

// 200 networks of 30 nodes from edge -1.8 and triangle 0.1, with their LogReg files.
const fs::path& SmallBatch() {
    // The static is built once per process, so the simulation and the LogReg files are made only
    // on the first call and shared by both small fits.
    static const fs::path folder = [] {
        const fs::path f = Folder("small");
        WriteText(f / "SParams.evn",
                  "NODES 30\r\nBURN  20000\r\nSTEPS 3000\r\nSAMPL 200\r\nATTRS 0\r\nEDGE:      -1.8\r\n"
                  "STARS:     \r\nPATHS:     \r\nPOLYS:     0.1");
        WriteText(f / "SStats.evn", "");
        WriteText(f / "iduy2-attnull.txt", "ATTS: 0");
        Progress progress;
        SimulateInputs simulate;
        simulate.Folder = f;
        simulate.PolyStop = 3;
        RunSimulate(simulate, 1, progress);
        LogRegInputs logReg;
        logReg.Folder = f;
        logReg.PolyStop = 3;
        RunLogReg(logReg, progress);
        return f;
    }();
    return folder;
}

// One network of n nodes, mean degree 10, and one attribute of random values.
fs::path LargeNetwork(int n) {
    const fs::path folder = Folder("n" + std::to_string(n));
    // A network file left by an earlier run is used as it is, so the network is generated only
    // once.
    if (fs::exists(folder / "SNet1.txt")) return folder;
    TStaticSocioNet net;
    net.SizeFor(n, 1);
    RandomGenerator rng(8);
    // 5n ties give mean degree 10; pairs with a == b are skipped.
    while (net.Adjacency.TieCount() < 5 * static_cast<std::int64_t>(n)) {
        const auto a = static_cast<NodeId>(rng.UniformInt(n)) + 1, b = static_cast<NodeId>(rng.UniformInt(n)) + 1;
        if (a != b) net.Adjacency.AddTie(a, b);
    }
    {
        TextWriter out((folder / "SNet1.txt").string(), "SNet1.txt");
        WriteNetworkFile(out, net);
        out.Close();
    }
    std::string att = "ATTS: 1";
    // The attribute file: its header, then one random value, 0 or 1, per node on its own line.
    for (int v = 1; v <= n; ++v) att += "\r\n" + std::to_string(rng.UniformInt(2));
    WriteText(folder / "iduy2-attnull.txt", att);
    return folder;
}

void FitSmall(benchmark::State& state, bool fromNetworks) {
    MpleInputs inputs;
    inputs.Folder = SmallBatch();
    inputs.PolyStop = 3;
    inputs.FromNetworks = fromNetworks;
    Progress progress;
    for (auto _ : state) benchmark::DoNotOptimize(FitMple(inputs, progress).Summary.Mean);
    // 200 is the SAMPL count written into the small batch's parameters.
    state.counters["networks"] = 200;
}
void BM_Mple_200Files30Nodes_EdgeTriangle_FromLogReg(benchmark::State& state) { FitSmall(state, false); }
void BM_Mple_200Files30Nodes_EdgeTriangle_FromNetworks(benchmark::State& state) { FitSmall(state, true); }

void FitLarge(benchmark::State& state, int n) {
    MpleInputs inputs;
    inputs.Folder = LargeNetwork(n);
    inputs.Count = 1;
    inputs.StarStop = 2, inputs.PolyStop = 3;
    inputs.FromNetworks = true;
    Progress progress;
    // What the loaded network itself takes, as the fit loads it.
    std::int64_t networkBytes = 0;
    {
        // The network is loaded in its own scope and measured before it is destroyed, so
        // networkBytes is only what loading it allocates.
        const std::int64_t before = gCurrent.load();
        TStaticSocioNet net;
        LogRegFiles files;
        files.NetPath = (inputs.Folder / "SNet1.txt").string(), files.NetName = "SNet1.txt";
        files.AttPath = (inputs.Folder / "iduy2-attnull.txt").string(), files.AttName = "iduy2-attnull.txt";
        LoadLogRegInputs(files, {2, 0, 3, 0}, net);
        networkBytes = gCurrent.load() - before;
    }
    std::int64_t beyond = 0;
    for (auto _ : state) {
        const std::int64_t start = gCurrent.load();
        // Resetting the peak to the current total makes gPeak - start the fit's own rise: start 50
        // MB, peak 180 MB and a 30 MB network give 100 MB beyond it.
        gPeak.store(start);
        benchmark::DoNotOptimize(FitMple(inputs, progress).Summary.Mean);
        beyond = std::max(beyond, gPeak.load() - start - networkBytes);
    }
    state.counters["network_MB"] = static_cast<double>(networkBytes) / 1e6;
    state.counters["beyond_network_MB"] = static_cast<double>(beyond) / 1e6;
    // The dyad count n(n-1)/2: 499 500 at N = 1000.
    state.counters["dyads"] = static_cast<double>(n) * (n - 1) / 2;
}
void BM_Mple_N1000_Star2_Triangle_Attribute(benchmark::State& state) { FitLarge(state, 1000); }
void BM_Mple_N4000_Star2_Triangle_Attribute(benchmark::State& state) { FitLarge(state, 4000); }

BENCHMARK(BM_Mple_200Files30Nodes_EdgeTriangle_FromLogReg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mple_200Files30Nodes_EdgeTriangle_FromNetworks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mple_N1000_Star2_Triangle_Attribute)->Unit(benchmark::kMillisecond);
// The N = 4000 fit runs exactly two iterations instead of as many as the library would choose.
BENCHMARK(BM_Mple_N4000_Star2_Triangle_Attribute)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace vellamy

BENCHMARK_MAIN();

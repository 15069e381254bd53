#include "tasks/InfectTask.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string_view>
#include <tuple>
#include <vector>

#include "infect/DistanceFiles.h"
#include "infect/PartialSummary.h"
#include "infect/InfectionNet.h"
#include "infect/SharedNetworks.h"
#include "io/TextReader.h"
#include "io/TextWriter.h"
#include "io/WorkingFolder.h"
#include "parallel/InOrder.h"
#include "parallel/SpareWorkers.h"
#include "progress/Progress.h"
#include "random/Random.h"
#include "results/BatchSeries.h"
#include "tasks/OneRunFiles.h"
#include "tasks/RunLog.h"
#include "tasks/WrittenFiles.h"

namespace vellamy {
namespace {

constexpr double kCheckShare = 0.02;  // of the progress: loading every network once first

// What one run hands on to the files.
struct RunOutcome {
    std::string DistanceLine;
    std::vector<std::int64_t> DistanceCounts;
    std::int32_t Infected = 0;
    long double MeanDistance = 0, DistanceVariance = 0;
};


// The batch's settings from its parameter files; each worker's copy takes a network per run.
InfectionNet ReadBatchSettings(const InfectInputs& inputs) {
    InfectionNet batch;
    batch.ParamFileName = inputs.ParamFile;
    batch.ParamFilePath = ResolveIn(inputs.Folder, inputs.ParamFile);
    batch.MuMatrixPath = ResolveIn(inputs.Folder, batch.MuMatrixName);
    batch.SiteRatePath = ResolveIn(inputs.Folder, batch.SiteRateName);
    batch.ReadInfectionParams();
    return batch;
}

// Run unit u = (k - first) * M + m, 1-based: the runs in the order of a whole batch.
struct RunOrder {
    UnitRange Networks;
    std::int32_t RunsPerNetwork = 1;  // M

    UnitRange Runs() const { return {1, Networks.Count() * RunsPerNetwork}; }
    std::int64_t NetworkOf(std::int64_t u) const { return Networks.First + (u - 1) / RunsPerNetwork; }
    std::int32_t RunOf(std::int64_t u) const { return static_cast<std::int32_t>((u - 1) % RunsPerNetwork + 1); }
};

// A bad CNet file stops the batch before its first run, not halfway through it. The networks of
// the first runs stay loaded for them.
void CheckEveryNetwork(const RunOrder& order, std::int32_t workers, std::int32_t jobs,
                       const SharedNetworks::Loader& loadNetwork, SharedNetworks& shared, Progress& progress) {
    const std::int64_t firstRunsReach = order.Networks.First + (workers - 1) / order.RunsPerNetwork;
    ProgressShare checking(progress, kCheckShare);
    RunUnits(order.Networks, jobs, checking, [&](std::int64_t k, std::int32_t, Progress& share) {
        share.CheckStop();
        auto network = loadNetwork(k);
        if (k <= firstRunsReach) shared.Keep(k, std::move(network));
    });
}

// Which runs write their sequences and which their chain: the marked runs, drawn from the seed
// over the whole batch, and with All every run's sequences.
class SequenceChoice {
public:
    SequenceChoice(SequenceOutput output, std::uint64_t seed, std::int32_t networks, std::int32_t runs)
        : output_(output), runs_(runs), marks_(MarkedRuns(seed, networks, runs)) {}

    bool WritesSequences(std::int64_t k, std::int32_t m) const {
        return output_ == SequenceOutput::All || (output_ == SequenceOutput::Extended && Marked(k, m));
    }
    bool WritesChain(std::int64_t k, std::int32_t m) const { return output_ != SequenceOutput::None && Marked(k, m); }

private:
    bool Marked(std::int64_t k, std::int32_t m) const {
        return std::binary_search(marks_.begin(), marks_.end(), (k - 1) * runs_ + (m - 1));
    }
    SequenceOutput output_;
    std::int32_t runs_;
    std::vector<std::int64_t> marks_;
};

// The header of a partial summary: the batch's seed and a digest of its settings, which gather
// checks the parts against.
void WritePartialHeader(TextWriter& summary, const InfectInputs& inputs, const InfectionNet& batch,
                        const UnitRange& networks, std::uint64_t seed) {
    WritePartialSummaryHeader(summary, networks.First, networks.Last, batch.NetCount, batch.InfReplicates, seed,
                              SettingsDigest({batch.ParamFilePath, batch.MuMatrixPath, batch.SiteRatePath,
                                              ResolveIn(inputs.Folder, "InfNodeConverter.txt")},
                                             inputs.Stem));
    summary.Commit();
}

// The shared files, written under the lock in run order: the run's line of its distance file,
// and after a network's last run its line of the summary. It also keeps what a stopped or failed
// batch has written: the files it completed (each is whole or not there), the summary only when
// the batch is done.
class BatchFiles {
public:
    BatchFiles(const std::filesystem::path& folder, TextWriter& summary, std::string summaryName, bool partial,
               std::int32_t runsPerNetwork)
        : folder_(folder), summary_(summary), summaryName_(std::move(summaryName)), partial_(partial),
          runsPerNetwork_(runsPerNetwork) {}

    void CommitRun(std::int64_t k, std::int32_t m, const RunOutcome& run) {
        const std::string name = DistanceFileName(static_cast<std::int32_t>(k));
        if (m == 1) {
            distances_ = std::make_unique<TextWriter>(ResolveIn(folder_, name), name);
            sums_ = NetworkSums();
        }
        AddDistanceRun(series_, name, m, run.DistanceCounts, m);
        distances_->Text(run.DistanceLine);
        distances_->EndLine();
        distances_->Commit();
        sums_.AddRun(run.Infected, run.MeanDistance, run.DistanceVariance);
        if (m < runsPerNetwork_) return;
        distances_->Close();
        distances_.reset();
        distanceFiles_.push_back({FileKind::Distances, name});
        if (partial_) {
            WritePartialSummaryLine(summary_, k, sums_);
        } else {
            averages_.push_back(AveragesOf(sums_, runsPerNetwork_));
            WriteNetworkLine(summary_, averages_.back());
        }
        summary_.Commit();
    }

    // After the last run: a whole batch's summary ends with its block across the networks.
    void CloseSummary() {
        if (!partial_) WriteSummaryBlock(summary_, averages_);
        summary_.Close();
        summaryWritten_ = true;
    }

    void ListWritten(TaskResult& result) {
        for (OutputFile& file : distanceFiles_) result.Files.push_back(std::move(file));
        SequenceFiles.ListIn(result);
        ChainFiles.ListIn(result);
        if (summaryWritten_) result.Wrote(FileKind::Summary, summaryName_);
    }

    DistanceSeries TakeSeries() {
        EndDistanceSeries(series_);
        return std::move(series_);
    }

    WrittenFiles SequenceFiles, ChainFiles;  // written by the runs themselves, on their workers

private:
    const std::filesystem::path& folder_;
    TextWriter& summary_;
    std::string summaryName_;
    bool partial_;
    std::int32_t runsPerNetwork_;
    std::vector<NetworkAverages> averages_;
    std::unique_ptr<TextWriter> distances_;
    NetworkSums sums_;
    DistanceSeries series_;
    std::vector<OutputFile> distanceFiles_;
    bool summaryWritten_ = false;
};

// One run on its worker, from its own generator: the spread, the lineages and their pairwise
// distances.
void RunInfection(InfectionNet& net, std::uint64_t seed, std::int64_t k, std::int32_t m, Progress& share,
                  SpareWorkers& spare, std::int32_t jobs) {
    RandomGenerator rng(UnitSeed(UnitSeed(seed, static_cast<std::uint64_t>(k)), m));
    net.SpreadInfection(rng, share);
    net.EvolveLineages(rng, share);
    net.ComputeDistances(share, &spare, jobs);
}

// A run's own files, whole, written on its worker: its sequences and, when marked, its chain.
void WriteRunFiles(const InfectionNet& net, const InfectInputs& inputs, const SequenceChoice& choice,
                   std::int64_t u, std::int64_t k, std::int32_t m, BatchFiles& files) {
    if (choice.WritesSequences(k, m)) {
        const std::string name = SequenceFileName(k, m);
        TextWriter file(ResolveIn(inputs.Folder, name), name);
        WriteSequenceFile(file, net, inputs.Format, k, m);
        file.Close();
        files.SequenceFiles.Add(u, FileKind::Sequences, name);
    }
    if (choice.WritesChain(k, m)) {
        const std::string name = ChainFileName(k, m);
        TextWriter file(ResolveIn(inputs.Folder, name), name);
        WriteChainFile(file, net);
        file.Close();
        files.ChainFiles.Add(u, FileKind::Chain, name);
    }
}

RunOutcome OutcomeOf(const InfectionNet& net) {
    return {FormatDistanceLine(net.MeanDistance, net.DistanceVariance, net.DistanceCounts), net.DistanceCounts,
            net.InfectedCount, net.MeanDistance, net.DistanceVariance};
}

// The sequence and chain files of this run's networks that it did not write: an earlier run's
// with more runs or other sequence choices. They stay (files are never removed), but not
// without a word, or they would read as this run's.
void WarnEarlierSequenceFiles(const std::filesystem::path& folder, const UnitRange& networks, TaskResult& result) {
    const std::vector<std::string> wrote = result.FileNames();
    const std::set<std::string> written(wrote.begin(), wrote.end());
    std::vector<std::tuple<std::int64_t, std::int64_t, std::string>> earlier;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? "." : folder, error)) {
        const std::string name = entry.path().filename().string();
        for (const char* stem : {kChainFileStem, kSequenceFileStem}) {
            if (!name.starts_with(stem)) continue;
            std::int64_t k = 0, m = 0;
            const char* at = name.c_str() + std::strlen(stem);
            const char* end = name.c_str() + name.size();
            const auto [afterK, kError] = std::from_chars(at, end, k);
            if (kError != std::errc() || afterK == end || *afterK != '-') break;
            const auto [afterM, mError] = std::from_chars(afterK + 1, end, m);
            if (mError != std::errc() || std::string_view(afterM, static_cast<std::size_t>(end - afterM)) != ".txt")
                break;
            if (k >= networks.First && k <= networks.Last && !written.count(name)) earlier.emplace_back(k, m, name);
            break;
        }
    }
    if (earlier.empty()) return;
    std::sort(earlier.begin(), earlier.end());
    std::vector<std::string> names;
    for (const auto& file : earlier) names.push_back(std::get<2>(file));
    result.Warnings.push_back(LogFiles(names) +
                              " of an earlier run stay beside this run's files: this run did not write them");
}

}  // namespace

void RunTask(const InfectInputs& inputs, std::uint64_t seed, Progress& progress, TaskResult& result) {
    const auto start = std::chrono::steady_clock::now();
    CheckJobs(inputs.Jobs, "The number of workers");
    result.Seed = seed;
    const auto& folder = inputs.Folder;
    const InfectionNet batch = ReadBatchSettings(inputs);
    const std::int32_t K = batch.NetCount, M = batch.InfReplicates;
    const RunOrder order{ChosenUnits(inputs.Units, K, inputs.ParamFile, 2), M};
    const UnitRange& networks = order.Networks;
    const auto networkName = [&](std::int64_t k) { return BatchFileName(inputs.Stem, k); };
    if (auto mixed = MixedRuns(folder, networkName, static_cast<std::int32_t>(networks.Last)))
        result.Warnings.push_back(std::move(*mixed));
    RequireReadable(ResolveIn(folder, "InfNodeConverter.txt"), "InfNodeConverter.txt");
    const UnitRange runs = order.Runs();

    // Each network is loaded once and shared by the workers on its runs; a worker holds only
    // its run's state.
    const std::int32_t workers = WorkerCount(inputs.Jobs, runs.Count());
    std::vector<std::unique_ptr<InfectionNet>> nets;
    for (std::int32_t w = 0; w < workers; ++w) nets.push_back(std::make_unique<InfectionNet>(batch));
    const SharedNetworks::Loader loadNetwork = [&](std::int64_t k) {
        const std::string name = BatchFileName(inputs.Stem, k);
        return LoadEvolvedNetwork(ResolveIn(folder, name), name, batch.NodeCount);
    };
    SharedNetworks shared(loadNetwork, M);
    CheckEveryNetwork(order, workers, inputs.Jobs, loadNetwork, shared, progress);
    const SequenceChoice choice(inputs.Sequences, seed, K, M);

    const bool partial = inputs.Units.has_value();
    const std::string summaryName = partial ? PartialSummaryName(networks.First, networks.Last) : kSummaryFileName;
    TextWriter summary(ResolveIn(folder, summaryName), summaryName);
    if (partial) WritePartialHeader(summary, inputs, batch, networks, seed);
    BatchFiles written(folder, summary, summaryName, partial, M);
    InOrder<RunOutcome> files(runs.First, [&](std::int64_t u, RunOutcome& run) {
        written.CommitRun(order.NetworkOf(u), order.RunOf(u), run);
    });

    try {
        ProgressShare running(progress, 1 - kCheckShare);
        // Workers without a run left count the pairs of the runs still going.
        SpareWorkers spare;
        RunUnits(
            runs, inputs.Jobs, running,
            [&](std::int64_t u, std::int32_t w, Progress& share) {
                share.CheckStop();
                const std::int64_t k = order.NetworkOf(u);
                const std::int32_t m = order.RunOf(u);
                InfectionNet& net = *nets[w];
                net.Network = shared.Get(k);
                RunInfection(net, seed, k, m, share, spare, inputs.Jobs);
                WriteRunFiles(net, inputs, choice, u, k, m, written);
                files.Add(u, OutcomeOf(net));
                files.Finish(u);
                net.Network.reset();
                shared.RunDone(k);
            },
            &spare);
        written.CloseSummary();
    } catch (...) {
        written.ListWritten(result);
        throw;
    }
    written.ListWritten(result);
    WarnEarlierSequenceFiles(folder, networks, result);
    result.Batch = written.TakeSeries();
    progress.Set(1.0);
    result.Seconds = SecondsSince(start);
}

}  // namespace vellamy

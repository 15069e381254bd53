#include "tasks/InfectTask.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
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

}  // namespace

void RunTask(const InfectInputs& inputs, std::uint64_t seed, Progress& progress, TaskResult& result) {
    const auto start = std::chrono::steady_clock::now();
    CheckJobs(inputs.Jobs, "The number of workers");
    result.Seed = seed;
    const auto& folder = inputs.Folder;
    InfectionNet batch;
    batch.ParamFileName = inputs.ParamFile;
    batch.ParamFilePath = ResolveIn(folder, inputs.ParamFile);
    batch.MuMatrixPath = ResolveIn(folder, batch.MuMatrixName);
    batch.SiteRatePath = ResolveIn(folder, batch.SiteRateName);
    batch.ReadInfectionParams();
    const std::int32_t K = batch.NetCount, M = batch.InfReplicates;
    const UnitRange networks = ChosenUnits(inputs.Units, K, inputs.ParamFile, 2);
    RequireReadable(ResolveIn(folder, "InfNodeConverter.txt"), "InfNodeConverter.txt");

    // Run unit u = (k - first) * M + m, 1-based: the runs in the order of a whole batch.
    const UnitRange runs{1, networks.Count() * M};
    auto networkOf = [&](std::int64_t u) { return networks.First + (u - 1) / M; };
    auto runOf = [&](std::int64_t u) { return static_cast<std::int32_t>((u - 1) % M + 1); };

    // Each network is loaded once and shared by the workers on its runs; a worker holds only
    // its run's state.
    const std::int32_t workers = WorkerCount(inputs.Jobs, runs.Count());
    std::vector<std::unique_ptr<InfectionNet>> nets;
    for (std::int32_t w = 0; w < workers; ++w) nets.push_back(std::make_unique<InfectionNet>(batch));
    auto loadNetwork = [&](std::int64_t k) {
        const std::string name = BatchFileName(inputs.Stem, k);
        return LoadEvolvedNetwork(ResolveIn(folder, name), name, batch.NodeCount);
    };
    SharedNetworks shared(loadNetwork, M);
    {
        // A bad CNet file stops the batch before its first run, not halfway through it. The
        // networks of the first runs stay loaded for them.
        const std::int64_t firstRunsReach = networks.First + (workers - 1) / M;
        ProgressShare checking(progress, kCheckShare);
        RunUnits(networks, inputs.Jobs, checking, [&](std::int64_t k, std::int32_t, Progress& share) {
            share.CheckStop();
            auto network = loadNetwork(k);
            if (k <= firstRunsReach) shared.Keep(k, std::move(network));
        });
    }

    const std::vector<std::int64_t> marks = MarkedRuns(seed, K, M);
    auto marked = [&](std::int64_t k, std::int32_t m) {
        return std::binary_search(marks.begin(), marks.end(), (k - 1) * M + (m - 1));
    };
    auto writesSequences = [&](std::int64_t k, std::int32_t m) {
        return inputs.Sequences == SequenceOutput::All || (inputs.Sequences == SequenceOutput::Extended && marked(k, m));
    };
    auto writesChain = [&](std::int64_t k, std::int32_t m) {
        return inputs.Sequences != SequenceOutput::None && marked(k, m);
    };

    const bool partial = inputs.Units.has_value();
    const std::string summaryName = partial ? PartialSummaryName(networks.First, networks.Last) : kSummaryFileName;
    TextWriter summary(ResolveIn(folder, summaryName), summaryName);
    if (partial) {
        WritePartialSummaryHeader(summary, networks.First, networks.Last, K, M, seed,
                                  SettingsDigest({batch.ParamFilePath, batch.MuMatrixPath, batch.SiteRatePath,
                                                  ResolveIn(folder, "InfNodeConverter.txt")},
                                                 inputs.Stem));
        summary.Commit();
    }
    std::vector<NetworkAverages> averages;
    std::unique_ptr<TextWriter> distances;
    NetworkSums sums;
    DistanceSeries batchSeries;
    // What a stopped or failed batch has written: the files it completed (each is whole or
    // not there), the summary only when the batch is done.
    std::vector<OutputFile> distanceFiles;
    WrittenFiles sequenceFiles, chainFiles;
    bool summaryWritten = false;
    auto listWritten = [&] {
        for (OutputFile& file : distanceFiles) result.Files.push_back(std::move(file));
        sequenceFiles.ListIn(result);
        chainFiles.ListIn(result);
        if (summaryWritten) result.Wrote(FileKind::Summary, summaryName);
    };
    // Under the lock, in run order: the run's line, and after a network's last run its line
    // of the summary.
    InOrder<RunOutcome> files(runs.First, [&](std::int64_t u, RunOutcome& run) {
        const std::int64_t k = networkOf(u);
        const std::int32_t m = runOf(u);
        const std::string name = DistanceFileName(static_cast<std::int32_t>(k));
        if (m == 1) {
            distances = std::make_unique<TextWriter>(ResolveIn(folder, name), name);
            sums = NetworkSums();
        }
        AddDistanceRun(batchSeries, name, m, run.DistanceCounts, m);
        distances->Text(run.DistanceLine);
        distances->EndLine();
        distances->Commit();
        sums.AddRun(run.Infected, run.MeanDistance, run.DistanceVariance);
        if (m < M) return;
        distances->Close();
        distances.reset();
        distanceFiles.push_back({FileKind::Distances, name});
        if (partial) {
            WritePartialSummaryLine(summary, k, sums);
        } else {
            averages.push_back(AveragesOf(sums, M));
            WriteNetworkLine(summary, averages.back());
        }
        summary.Commit();
    });

    try {
        ProgressShare running(progress, 1 - kCheckShare);
        // Workers without a run left count the pairs of the runs still going.
        SpareWorkers spare;
        RunUnits(
            runs, inputs.Jobs, running,
            [&](std::int64_t u, std::int32_t w, Progress& share) {
            share.CheckStop();
            const std::int64_t k = networkOf(u);
            InfectionNet& net = *nets[w];
            net.Network = shared.Get(k);
            RandomGenerator rng(UnitSeed(UnitSeed(seed, static_cast<std::uint64_t>(k)), runOf(u)));
            net.SpreadInfection(rng, share);
            net.EvolveLineages(rng, share);
            net.ComputeDistances(share, &spare, inputs.Jobs);
            const std::int32_t m = runOf(u);
            if (writesSequences(k, m)) {
                const std::string name = SequenceFileName(k, m);
                TextWriter file(ResolveIn(folder, name), name);
                WriteSequenceFile(file, net, inputs.Format, k, m);
                file.Close();
                sequenceFiles.Add(u, FileKind::Sequences, name);
            }
            if (writesChain(k, m)) {
                const std::string name = ChainFileName(k, m);
                TextWriter file(ResolveIn(folder, name), name);
                WriteChainFile(file, net);
                file.Close();
                chainFiles.Add(u, FileKind::Chain, name);
            }
            files.Add(u, {FormatDistanceLine(net.MeanDistance, net.DistanceVariance, net.DistanceCounts),
                          net.DistanceCounts, net.InfectedCount, net.MeanDistance, net.DistanceVariance});
            files.Finish(u);
            net.Network.reset();
            shared.RunDone(k);
            },
            &spare);
        if (!partial) WriteSummaryBlock(summary, averages);
        summary.Close();
        summaryWritten = true;
    } catch (...) {
        listWritten();
        throw;
    }
    listWritten();
    EndDistanceSeries(batchSeries);
    result.Batch = std::move(batchSeries);
    progress.Set(1.0);
    result.Seconds = SecondsSince(start);
}

}  // namespace vellamy

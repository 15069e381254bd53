#include "tasks/InfectTask.h"

#include <chrono>
#include <vector>

#include "infect/DistanceFiles.h"
#include "infect/TInfectionNet.h"
#include "io/TextReader.h"
#include "io/TextWriter.h"
#include "io/WorkingFolder.h"
#include "progress/Progress.h"
#include "random/Random.h"

namespace vellamy {

TaskResult RunInfect(const InfectInputs& inputs, std::uint64_t seed, Progress& progress) {
    const auto start = std::chrono::steady_clock::now();
    RandomGenerator rng(seed);
    TaskResult result;
    result.Seed = seed;
    const auto& folder = inputs.Folder;
    TInfectionNet net;
    net.ParamFileName = inputs.ParamFile;
    net.ParamFilePath = ResolveIn(folder, inputs.ParamFile);
    net.MuMatrixPath = ResolveIn(folder, net.MuMatrixName);
    net.SiteRatePath = ResolveIn(folder, net.SiteRateName);
    net.ReadInfectionParams();
    const std::int32_t K = net.NetCount, M = net.InfReplicates;

    RequireReadable(ResolveIn(folder, "InfNodeConverter.txt"), "InfNodeConverter.txt");
    auto loadNetwork = [&](std::int32_t k) {
        net.NetFileName = BatchFileName(inputs.Stem, k);
        net.NetFilePath = ResolveIn(folder, net.NetFileName);
        net.LoadNetFile();
    };
    // A bad CNet file stops the batch before its first run, not halfway through it.
    for (std::int32_t k = 1; k <= K; ++k) {
        progress.CheckStop();
        loadNetwork(k);
    }

    TextWriter meta(ResolveIn(folder, kSummaryFileName), kSummaryFileName);
    std::vector<long double> netMeanInfected, netMeanDistance, netMeanVariance;
    const double runs = static_cast<double>(K) * M;
    for (std::int32_t k = 1; k <= K; ++k) {
        const std::string distanceName = DistanceFileName(k);
        TextWriter distances(ResolveIn(folder, distanceName), distanceName);
        // Every run of network k reads the same file: it is loaded once for them all.
        loadNetwork(k);
        double sumMean = 0, sumVariance = 0, sumInfected = 0;
        for (std::int32_t m = 1; m <= M; ++m) {
            progress.CheckStop();
            progress.Set((static_cast<double>(k - 1) * M + (m - 1)) / runs);
            net.SpreadInfection(rng, progress);
            net.EvolveSequences(distances, rng, progress);
            distances.Commit();  // each run's line reaches the disk whole
            sumMean += static_cast<double>(net.MeanDistance);
            sumVariance += static_cast<double>(net.DistanceVariance);
            sumInfected += net.InfectedCount;
        }
        distances.Close();
        result.Files.push_back(distanceName);
        netMeanDistance.push_back(static_cast<long double>(sumMean) / M);
        netMeanVariance.push_back(static_cast<long double>(sumVariance) / M);
        netMeanInfected.push_back(sumInfected / M);
        WriteNetworkLine(meta, netMeanInfected.back(), netMeanDistance.back(), netMeanVariance.back());
        meta.Commit();
    }
    WriteSummaryBlock(meta, netMeanInfected, netMeanDistance, netMeanVariance);
    meta.Close();
    result.Files.push_back("pwmeta.txt");
    progress.Set(1.0);
    result.Seconds = SecondsSince(start);
    return result;
}

}  // namespace vellamy

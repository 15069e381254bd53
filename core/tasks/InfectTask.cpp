#include "tasks/InfectTask.h"

#include <chrono>
#include <vector>

#include "infect/TInfectionNet.h"
#include "io/NumberFormat.h"
#include "io/TextReader.h"
#include "io/TextWriter.h"
#include "io/WorkingFolder.h"
#include "progress/Progress.h"
#include "random/Random.h"

namespace vellamy {
namespace {

// Mean and sample variance of x[1..K]: the variance is 0/0, a NaN, for one network.
void WriteSummaryLine(TextWriter& file, const std::vector<long double>& x) {
    const std::size_t K = x.size() - 1;
    long double sum = 0;
    for (std::size_t k = 1; k <= K; ++k) sum += x[k];
    const long double mean = sum / static_cast<long double>(K);
    long double squares = 0;
    for (std::size_t k = 1; k <= K; ++k) squares += (x[k] - mean) * (x[k] - mean);
    const long double variance = squares / static_cast<long double>(K - 1);
    file.Fixed(static_cast<double>(mean), 6, 2).Text(" ").Fixed(static_cast<double>(variance), 6, 2);
    file.EndLine();
}

}  // namespace

TaskResult RunInfect(const InfectInputs& inputs, std::uint64_t seed, Progress& progress) {
    const auto start = std::chrono::steady_clock::now();
    // Until the core takes the generator as an argument.
    Random().Seed(seed);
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

    TextWriter meta(ResolveIn(folder, "pwmeta.txt"), "pwmeta.txt");
    std::vector<long double> netMeanInfected(1), netMeanDistance(1), netMeanVariance(1);
    const double runs = static_cast<double>(K) * M;
    for (std::int32_t k = 1; k <= K; ++k) {
        const std::string distanceName = BatchFileName("PWDist", k);
        TextWriter distances(ResolveIn(folder, distanceName), distanceName);
        // Every run of network k reads the same file: it is loaded once for them all.
        loadNetwork(k);
        double sumMean = 0, sumVariance = 0, sumInfected = 0;
        for (std::int32_t m = 1; m <= M; ++m) {
            progress.CheckStop();
            progress.Set((static_cast<double>(k - 1) * M + (m - 1)) / runs);
            net.SpreadInfection(progress);
            net.EvolveSequences(distances, progress);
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
        meta.Fixed(static_cast<double>(netMeanInfected[k]), 5, 0).Text(" ");
        meta.Fixed(static_cast<double>(netMeanDistance[k]), 5, 2).Text(" ");
        meta.Fixed(static_cast<double>(netMeanVariance[k]), 5, 2);
        meta.EndLine();
        meta.Commit();
    }
    meta.EndLine();
    WriteSummaryLine(meta, netMeanInfected);
    WriteSummaryLine(meta, netMeanDistance);
    WriteSummaryLine(meta, netMeanVariance);
    meta.Close();
    result.Files.push_back("pwmeta.txt");
    progress.Set(1.0);
    result.Seconds = SecondsSince(start);
    return result;
}

}  // namespace vellamy

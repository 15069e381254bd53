// The simulation run: start network, burn-in, then per sample the steps, the full count and
// the outputs ("SNet" + k + ".txt" and one line of "SStats.evn").
#include <algorithm>

#include "io/Errors.h"
#include "io/TextWriter.h"
#include "parallel/InOrder.h"
#include "io/WorkingFolder.h"
#include "net/NetworkFile.h"
#include "sim/TSSimNet.h"
#include "stats/FullCount.h"
#include "stats/StatisticsLine.h"
#include "progress/Progress.h"

namespace vellamy {


void TSSimNet::CheckBeforeRun() const {
    CheckStopSizes(Stops(), NodeCount, ParamFileName);
    if (DoubleToggle) {
        const std::int64_t dyads = static_cast<std::int64_t>(NodeCount) * (NodeCount - 1) / 2;
        if (StartTieCount < 1 || StartTieCount > dyads - 1)
            throw InputError("In double-toggle mode line 6 must hold the number of ties of the start network, 1.." +
                                 std::to_string(dyads - 1) + "; it holds " + std::to_string(StartTieCount),
                             ParamFileName, 6);
    }
}

void TSSimNet::CreateStartNet(RandomGenerator& rng) {
    Current = std::make_unique<TStaticSocioNet>();
    Current->SizeFor(NodeCount, Model.AttributeCount);
    Current->Attributes = Attributes;
    Sampler = MetropolisSampler(Model);
    if (DoubleToggle) PlaceStartTies(rng);
}

// The double toggle keeps the tie count, so its start network has StartTieCount ties on dyads
// drawn uniformly without repetition.
void TSSimNet::PlaceStartTies(RandomGenerator& rng) {
    TStaticSocioNet& net = *Current;
    const std::int64_t dyads = static_cast<std::int64_t>(NodeCount) * (NodeCount - 1) / 2;
    const bool fillUp = StartTieCount > dyads / 2;  // then remove ties from the complete network instead
    if (fillUp)
        for (std::int32_t i = 1; i < NodeCount; ++i)
            for (std::int32_t j = i + 1; j <= NodeCount; ++j) net.Adjacency.AddTie(i, j);
    const std::int64_t changes = fillUp ? dyads - StartTieCount : StartTieCount;
    for (std::int64_t placed = 0; placed < changes;) {
        const auto [i, j] = net.PickRandomDyad(rng);
        if (net.Adjacency.Tie(i, j) == fillUp) {
            net.Adjacency.Toggle(i, j);
            ++placed;
        }
    }
}

void TSSimNet::CreateNextNet(std::int32_t) {
    auto next = std::make_unique<TStaticSocioNet>();
    next->NodeCount = Current->NodeCount;
    next->AttributeCount = Current->AttributeCount;
    next->Attributes = Current->Attributes;
    // The previous network is not needed any more: its ties move over instead of being copied,
    // so at no time are there two networks' ties in memory.
    next->Adjacency = std::move(Current->Adjacency);
    Current = std::move(next);
}

void TSSimNet::RunSteps(std::int64_t count, RandomGenerator& rng, ProgressCounter& counter) {
    TStaticSocioNet& net = *Current;
    constexpr std::int64_t chunk = 1 << 14;
    for (std::int64_t done = 0; done < count;) {
        const std::int64_t n = std::min(chunk, count - done);
        const ToggleType type = Toggle();
        if (!Tracked) {
            if (type == ToggleType::Double)
                for (std::int64_t s = 0; s < n; ++s) Sampler.DoubleToggleStep(net, rng);
            else if (type == ToggleType::TieNoTie)
                Sampler.TieNoTieSteps(net, rng, n);
            else
                for (std::int64_t s = 0; s < n; ++s) Sampler.SingleToggleStep(net, rng);
        } else if (type == ToggleType::Double) {
            for (std::int64_t s = 0; s < n; ++s) {
                Sampler.DoubleToggleStep(net, rng);
                if (Sampler.Toggled)
                    Tracked->AfterMove(net, Sampler.DyadI, Sampler.DyadJ, Sampler.AddedI, Sampler.AddedJ,
                                       Sampler.ThreePathChange(true), Sampler.TriangleChange(true));
            }
        } else if (type == ToggleType::TieNoTie) {
            Sampler.TieNoTieSteps(net, rng, n, [&](const MetropolisSampler& sampler) {
                Tracked->AfterToggle(net, sampler.DyadI, sampler.DyadJ, sampler.ThreePathChange(false),
                                     sampler.TriangleChange(false));
            });
        } else {
            for (std::int64_t s = 0; s < n; ++s) {
                Sampler.SingleToggleStep(net, rng);
                if (Sampler.Toggled)
                    Tracked->AfterToggle(net, Sampler.DyadI, Sampler.DyadJ, Sampler.ThreePathChange(false),
                                         Sampler.TriangleChange(false));
            }
        }
        done += n;
        counter.Advance(static_cast<std::uint64_t>(n));
    }
}

void TSSimNet::WriteSampleOutputs([[maybe_unused]] std::int32_t k, const std::string& netFileName,
                                  const NetworkCounts& counts) {
    const TStaticSocioNet& net = *Current;
    if (SaveNets) {
        TextWriter out(ResolveIn(NetFileFolder, netFileName), netFileName, TextWriter::Mode::Create,
                       TextWriter::Keep::WholeFile);
        WriteNetworkFile(out, net);
        out.Close();
        if (NetworkSaved) NetworkSaved(k);
    }
    StatsLines->Add(ChainNumber, FormatStatisticsLine(counts, Stops()));
}

void TSSimNet::RunChain(std::int32_t firstSample, std::int32_t samples, RandomGenerator& rng, Progress& progress) {
    const std::int64_t burnIn = std::max<std::int32_t>(BurnInSteps, 0);
    const std::int64_t sampleSteps = std::max<std::int32_t>(SampleSteps, 0);
    ProgressCounter counter(progress, 0, 1, static_cast<std::uint64_t>(burnIn + sampleSteps * samples + samples));

    try {
        CreateStartNet(rng);
        Tracked.reset();
        if (TrackStatistics && TrackedCounts::CanTrack(Stops())) {
            Tracked = std::make_unique<TrackedCounts>();
            const bool stepComputesThem =
                Sampler.ThreePathChange(DoubleToggle) != nullptr && Sampler.TriangleChange(DoubleToggle) != nullptr;
            const bool perStep = TrackedCounts::SizeThreePerStep(stepComputesThem, SampleSteps,
                                                                 std::max<std::int64_t>(Current->Adjacency.TieCount(),
                                                                                        NodeCount));
            Tracked->Start(*Current, Stops(), perStep);
            Sampler.ComputeSizeThreeChanges(perStep && std::max(PathStop, PolyStop) >= 3);
        }
        RunSteps(burnIn, rng, counter);
        for (std::int32_t k = firstSample; k < firstSample + samples; ++k) {
            CreateNextNet(k);
            RunSteps(sampleSteps, rng, counter);
            const NetworkCounts counts =
                Tracked ? Tracked->Counts(*Current) : CountStatistics(*Current, Stops(), &progress);
            WriteSampleOutputs(k, NetworkFileName(k), counts);
            counter.Advance(1);
        }
    } catch (const VellamyError& error) {
        // A chain whose model grows the network past what it can hold: the model's file.
        if (!error.FileName().empty() || error.Message() != kTooManyTiesMessage) throw;
        throw InputError(error.Message(), ParamFileName);
    }
    Current.reset();
}

}  // namespace vellamy

// The simulation run: start network, burn-in, then per sample the steps, the full count and
// the outputs ("SNet" + k + ".txt" and one line of "SStats.evn").
#include <algorithm>
#include <charconv>
#include <filesystem>

#include "io/Errors.h"
#include "io/TextWriter.h"
#include "parallel/InOrder.h"
#include "io/WorkingFolder.h"
#include "net/NetworkFile.h"
#include "sim/SimulationFiles.h"
#include "sim/TSSimNet.h"
#include "stats/FullCount.h"
#include "stats/StatisticsLine.h"
#include "progress/Progress.h"

namespace vellamy {


// Stop sizes are checked in every mode; for double toggles the tie count must lie in 1..dyads-1,
// for example 1..5 with 4 nodes and 6 dyads, because a double toggle needs both a tie and an empty
// dyad.
void TSSimNet::CheckBeforeRun() const {
    CheckStopSizes(Stops(), NodeCount, ParamFileName);
    if (!DoubleToggle) return;
    const std::int64_t dyads = static_cast<std::int64_t>(NodeCount) * (NodeCount - 1) / 2;
    if (StartTies) {
        const std::int64_t ties = StartTies->TieCount();
        if (ties < 1 || ties > dyads - 1)
            throw InputError("Double toggles move ties: the start network must have 1.." + std::to_string(dyads - 1) +
                                 " ties; it has " + std::to_string(ties),
                             StartNetName);
    } else if (StartTieCount < 1 || StartTieCount > dyads - 1) {
        throw InputError("In double-toggle mode line 6 must hold the number of ties of the start network, 1.." +
                             std::to_string(dyads - 1) + "; it holds " + std::to_string(StartTieCount),
                         ParamFileName, 6);
    }
}

// Leaves StartTies null when no start network is named, so CreateStartNet starts from the empty
// network or from placed ties.
void TSSimNet::ReadStartNetwork() {
    StartTies.reset();
    if (StartNetPath.empty()) return;
    // A start network the run saves over would be lost (an observed network copied to "SNet1.txt").
    if (SaveNets) {
        // The name is parsed the way NetworkFileName writes it: "SNet12.txt" gives k = 12, while
        // "SNet012.txt", "SNet.txt" and names with anything but digits between the stem and ".txt"
        // leave k at 0.
        const std::string leaf = std::filesystem::path(StartNetPath).filename().string();
        const std::string stem = kNetworkFileStem;
        std::int64_t k = 0;
        if (leaf.starts_with(stem) && leaf.ends_with(".txt") && leaf.size() > stem.size() + 4) {
            const char* digits = leaf.data() + stem.size();
            const char* end = leaf.data() + leaf.size() - 4;
            const auto [at, error] = std::from_chars(digits, end, k);
            // A leading zero is refused because NetworkFileName never writes one, so such a name
            // is not one of the run's files.
            if (error != std::errc() || at != end || *digits == '0') k = 0;
        }
        std::error_code ignored;
        // Only files 1..SampleCount are written by the run; with the error_code overload, a file
        // that does not exist yet compares as not equivalent instead of throwing.
        if (k >= 1 && k <= SampleCount &&
            std::filesystem::equivalent(StartNetPath, ResolveIn(NetFileFolder, NetworkFileName(k)), ignored))
            throw InputError("The start network is one of the networks the run saves (" + NetworkFileName(1) + ".." +
                                 NetworkFileName(SampleCount) + "): copy it to another name first",
                             StartNetName);
    }
    // The network is read into a temporary and stored only after the node-count check, so a
    // refused file leaves StartTies null.
    auto ties = std::make_shared<Adjacency>();
    const NodeId nodes = ReadNetworkFile(StartNetPath, StartNetName, *ties);
    if (nodes != NodeCount)
        throw InputError("The start network has " + std::to_string(nodes) + " nodes; the parameter file " +
                             ParamFileName + " has " + std::to_string(NodeCount),
                         StartNetName, 1);
    // The double toggle keeps the start network's tie count, whatever line 6 says.
    if (DoubleToggle && ties->TieCount() != StartTieCount)
        Warnings.push_back("The start network " + StartNetName + " has " + std::to_string(ties->TieCount()) +
                           " ties; line 6 of " + ParamFileName + " says " + std::to_string(StartTieCount) +
                           ": double toggles keep the start network's " + std::to_string(ties->TieCount()));
    // Shared without copying with every chain through their copy constructor; each chain copies
    // the ties into its own network in CreateStartNet.
    StartTies = std::move(ties);
}

// Each chain builds a fresh network and rebuilds the sampler from Model, so no state carries over
// between chains.
void TSSimNet::CreateStartNet(RandomGenerator& rng) {
    Current = std::make_unique<TStaticSocioNet>();
    Current->SizeFor(NodeCount, Model.AttributeCount);
    Current->Attributes = Attributes;
    Sampler = MetropolisSampler(Model);
    if (StartTies)
        Current->Adjacency = *StartTies;
    else if (DoubleToggle)
        PlaceStartTies(rng);
    // Named terms with a zero coefficient are left out of the sampler, and Start runs only when at
    // least one is left.
    for (const auto& [term, coefficient] : NamedTerms)
        if (coefficient != 0) Sampler.NetworkTerms.Add(term, coefficient, NodeCount);
    if (!Sampler.NetworkTerms.Empty()) Sampler.NetworkTerms.Start(*Current);
}

// The double toggle keeps the tie count, so its start network has StartTieCount ties on dyads
// drawn uniformly without repetition.
void TSSimNet::PlaceStartTies(RandomGenerator& rng) {
    TStaticSocioNet& net = *Current;
    const std::int64_t dyads = static_cast<std::int64_t>(NodeCount) * (NodeCount - 1) / 2;
    // With 5 nodes (10 dyads) and StartTieCount 8, all 10 ties are added and 2 are removed, so at
    // most half the dyads are ever drawn for.
    const bool fillUp = StartTieCount > dyads / 2;  // then remove ties from the complete network instead
    if (fillUp)
        for (std::int32_t i = 1; i < NodeCount; ++i)
            for (std::int32_t j = i + 1; j <= NodeCount; ++j) net.Adjacency.AddTie(i, j);
    const std::int64_t changes = fillUp ? dyads - StartTieCount : StartTieCount;
    // Random dyads are drawn until enough of the wanted kind are found; since changes is at most
    // half the dyads, a wanted dyad is drawn with probability about one half or more, even near
    // the end.
    for (std::int64_t placed = 0; placed < changes;) {
        const auto [i, j] = net.PickRandomDyad(rng);
        // In fill-up mode only a present tie is toggled (removed), otherwise only an absent one
        // (added); any other draw is retried without counting.
        if (net.Adjacency.Tie(i, j) == fillUp) {
            net.Adjacency.Toggle(i, j);
            ++placed;
        }
    }
}

// The sample number is not used; the attributes are copied, while the adjacency is moved.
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

// The callback runs only after an accepted step; tie/no-tie steps hand the whole loop to the
// sampler, which calls back after each accepted step.
template <class After>
void TSSimNet::StepsOf(ToggleType type, std::int64_t count, RandomGenerator& rng, After&& after) {
    TStaticSocioNet& net = *Current;
    switch (type) {
        case ToggleType::Single:
            for (std::int64_t s = 0; s < count; ++s) {
                Sampler.SingleToggleStep(net, rng);
                if (Sampler.Toggled) after();
            }
            break;
        case ToggleType::Double:
            for (std::int64_t s = 0; s < count; ++s) {
                Sampler.DoubleToggleStep(net, rng);
                if (Sampler.Toggled) after();
            }
            break;
        case ToggleType::TieNoTie: Sampler.TieNoTieSteps(net, rng, count, [&](const MetropolisSampler&) { after(); }); break;
    }
}

// Steps run in chunks of 16384 so the progress counter advances between chunks; for example 40000
// steps run as 16384, 16384 and 7232.
void TSSimNet::RunSteps(std::int64_t count, RandomGenerator& rng, ProgressCounter& counter) {
    TStaticSocioNet& net = *Current;
    const ToggleType type = Toggle();
    const bool moves = type == ToggleType::Double;
    constexpr std::int64_t chunk = 1 << 14;
    for (std::int64_t done = 0; done < count;) {
        const std::int64_t n = std::min(chunk, count - done);
        StepsOf(type, n, rng, [&] {
            // Double toggles report both the removed dyad and the added one to the tracked counts;
            // other modes report only the toggled dyad.
            if (Tracked) {
                if (moves)
                    Tracked->AfterMove(net, Sampler.DyadI, Sampler.DyadJ, Sampler.AddedI, Sampler.AddedJ,
                                       Sampler.ThreePathChange(true), Sampler.TriangleChange(true));
                else
                    Tracked->AfterToggle(net, Sampler.DyadI, Sampler.DyadJ, Sampler.ThreePathChange(false),
                                         Sampler.TriangleChange(false));
            }
            Terms->AfterStep(Sampler);
        });
        done += n;
        counter.Advance(static_cast<std::uint64_t>(n));
    }
}

// The network file is closed before NetworkSaved(k) is called, so the callback only ever sees a
// complete file.
void TSSimNet::WriteSampleOutputs([[maybe_unused]] std::int32_t k, const std::string& netFileName,
                                  const NetworkCounts& counts) {
    const TStaticSocioNet& net = *Current;
    if (SaveNets) {
        TextWriter out(ResolveIn(NetFileFolder, netFileName), netFileName);
        WriteNetworkFile(out, net);
        out.Close();
        if (NetworkSaved) NetworkSaved(k);
    }
    // The named terms' values come from the sampler just before the line is formed, so the line
    // holds this sample's values.
    Terms->TakeNamedValues(Sampler.NetworkTerms);
    // The line is handed to the in-order commit under this chain's number, not written directly.
    StatsLines->Add(ChainNumber, {FormatStatisticsLine(counts, Stops()), Terms->SampleLine(k)});
}

// The counter's total is one unit per step plus one per sample; for example burn-in 1000, 100
// steps between samples and 4 samples give 1000 + 400 + 4 = 1404. Negative step settings count as
// 0.
void TSSimNet::RunChain(std::int32_t firstSample, std::int32_t samples, RandomGenerator& rng, Progress& progress) {
    const std::int64_t burnIn = std::max<std::int32_t>(BurnInSteps, 0);
    const std::int64_t sampleSteps = std::max<std::int32_t>(SampleSteps, 0);
    ProgressCounter counter(progress, 0, 1, static_cast<std::uint64_t>(burnIn + sampleSteps * samples + samples));

    try {
        CreateStartNet(rng);
        Tracked.reset();
        if (TrackStatistics && TrackedCounts::CanTrack(Stops())) {
            Tracked = std::make_unique<TrackedCounts>();
            const bool stepComputesThem = Sampler.ComputesThreePathChange() && Sampler.ComputesTriangleChange();
            const bool perStep = TrackedCounts::SizeThreePerStep(stepComputesThem, SampleSteps,
                                                                 std::max<std::int64_t>(Current->Adjacency.TieCount(),
                                                                                        NodeCount));
            Tracked->Start(*Current, Stops(), perStep);
            // Size-three changes are computed per step only when the tracker chose per-step mode
            // and a path or poly stop reaches 3.
            Sampler.ComputeSizeThreeChanges(perStep && std::max(PathStop, PolyStop) >= 3);
        }
        // The term tracker is always made and counted on the start network, before the burn-in.
        Terms = std::make_unique<TermTracker>(TracedTerms(), Toggle());
        Terms->Start(*Current);
        RunSteps(burnIn, rng, counter);
        // In 64 bits: the last sample may be the largest 32-bit count itself.
        for (std::int64_t k64 = firstSample; k64 < std::int64_t{firstSample} + samples; ++k64) {
            const auto k = static_cast<std::int32_t>(k64);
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

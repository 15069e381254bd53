// Sequences along the transmission chain and their pairwise distances.
//
// The plain method keeps each lineage as a time-sorted list of whole 500-byte sequences and
// rewrites every later entry on each mutation. Here a lineage is its sample plus its site
// changes (time, new state, state before), made site by site in time order; the sequence in
// force at time t is the sample with every change of time > t undone, which is what the entry
// in force at t holds in the plain history. The draws are made in the same order
// (first sequence, then site by site, then the host's coalescent), so a seed gives the same
// sequences. Samples are packed two bits a site and compared a word at a time.
#include <algorithm>
#include <cmath>

#include "infect/DistanceFiles.h"
#include "infect/DistanceKernel.h"
#include "infect/OrderTree.h"
#include "infect/InfectionNet.h"
#include "io/Errors.h"
#include "io/TextWriter.h"
#include "parallel/SpareWorkers.h"
#include "random/Random.h"
#include "progress/Progress.h"

namespace vellamy {
namespace {

using PackedSeq = InfectionNet::PackedSeq;
constexpr int kPlane = InfectionNet::PlaneWords;

void SetState(PackedSeq& packed, int site, unsigned state) {
    const int word = (site - 1) / 64;
    const std::uint64_t bit = std::uint64_t{1} << ((site - 1) % 64);
    packed[word] = (packed[word] & ~bit) | (state & 1 ? bit : 0);
    packed[kPlane + word] = (packed[kPlane + word] & ~bit) | (state & 2 ? bit : 0);
}

unsigned GetState(const PackedSeq& packed, int site) {
    const int word = (site - 1) / 64, shift = (site - 1) % 64;
    return static_cast<unsigned>(((packed[word] >> shift) & 1) | (((packed[kPlane + word] >> shift) & 1) << 1));
}

}  // namespace

InfectionNet::PackedSeq InfectionNet::Pack(const std::vector<std::uint8_t>& states) {
    PackedSeq packed{};
    for (int l = 1; l <= SiteCount; ++l) SetState(packed, l, states[l]);
    return packed;
}

std::vector<std::uint8_t> InfectionNet::SampledSeq(std::int32_t node) const {
    std::vector<std::uint8_t> states(SiteCount + 1, 0);
    const PackedSeq& packed = Samples.at(static_cast<std::size_t>(OrderPosition.at(node)));
    for (int l = 1; l <= SiteCount; ++l) states[l] = static_cast<std::uint8_t>(GetState(packed, l));
    return states;
}

void InfectionNet::SampledLetters(std::int32_t node, char* letters) const {
    static constexpr char kLetters[4] = {'A', 'C', 'G', 'T'};
    const PackedSeq& packed = Samples.at(static_cast<std::size_t>(OrderPosition.at(node)));
    for (int word = 0; word < kPlane; ++word) {
        const std::uint64_t low = packed[word], high = packed[kPlane + word];
        const int sites = std::min(64, SiteCount - 64 * word);
        for (int bit = 0; bit < sites; ++bit)
            *letters++ = kLetters[((low >> bit) & 1) | (((high >> bit) & 1) << 1)];
    }
}

void InfectionNet::EvolveSequences(TextWriter& distanceFile, RandomGenerator& rng, Progress& progress) {
    EvolveLineages(rng, progress);
    ComputeDistances(progress);
    WriteDistanceLine(distanceFile, MeanDistance, DistanceVariance, DistanceCounts);
}

void InfectionNet::EvolveLineages(RandomGenerator& rng, Progress& progress) {
    const std::size_t size = static_cast<std::size_t>(NodeCount) + 1;
    const auto count = static_cast<std::size_t>(InfectedCount);
    LineageSource.assign(size, 0);
    BranchTime.assign(size, 0.0);
    OrderPosition.assign(size, -1);
    for (std::size_t p = 0; p < count; ++p) OrderPosition[InfectionOrder[p + 1]] = static_cast<std::int32_t>(p);
    Changes.clear();
    ChangeBegin.resize(count);
    ChangeEnd.resize(count);
    Samples.resize(count);
    Clock = 0;

    for (std::size_t p = 0; p < count; ++p) {
        progress.CheckStop();
        const std::int32_t e = InfectionOrder[p + 1];
        const auto position = static_cast<std::int32_t>(p);
        StartLineage(position, e, rng);
        MutateLineage(position, e, rng, progress);

        // The sample: the sequence at the branch time with every change applied.
        PackedSeq packed{};
        for (int l = 1; l <= SiteCount; ++l) SetState(packed, l, StartSeq[l - 1]);
        for (std::int64_t k = ChangeBegin[p]; k < ChangeEnd[p]; ++k) SetState(packed, Changes[k].Site, Changes[k].State);
        Samples[p] = packed;

        if (InfecteeCount[e] >= 1) CoalesceInHost(e, rng);
    }
}

void InfectionNet::StartLineage(std::int32_t position, std::int32_t e, RandomGenerator& rng) {
    std::uint8_t* seq = StartSeq.data();
    if (position == 0) {
        const double f0 = BaseFreqs[0], f01 = BaseFreqs[0] + BaseFreqs[1];
        const double f012 = BaseFreqs[0] + BaseFreqs[1] + BaseFreqs[2];
        for (int l = 0; l < SiteCount; ++l) {
            const double u = rng.UniformReal();
            seq[l] = u < f0 ? 0 : u < f01 ? 1 : u < f012 ? 2 : 3;
        }
        BranchTime[e] = 0;
        return;
    }
    const std::int32_t s = LineageSource[e];
    const std::int32_t sourcePosition = s >= 1 ? OrderPosition[s] : -1;
    VELLAMY_CHECK(sourcePosition >= 0 && sourcePosition < position, "lineage source not yet evolved");
    const PackedSeq& source = Samples[static_cast<std::size_t>(sourcePosition)];
    for (int l = 1; l <= SiteCount; ++l) seq[l - 1] = static_cast<std::uint8_t>(GetState(source, l));
    // A site's state at t is the one before its first change after t, where it has one.
    const double t = BranchTime[e];
    int undone = 0;  // the last site undone: only its first later change counts
    for (std::int64_t k = ChangeBegin[sourcePosition]; k < ChangeEnd[sourcePosition]; ++k) {
        const SiteChange& change = Changes[k];
        if (change.Time > t && change.Site != undone) {
            seq[change.Site - 1] = change.Before;
            undone = change.Site;
        }
    }
}

void InfectionNet::MutateLineage(std::int32_t position, std::int32_t e, RandomGenerator& rng, Progress& progress) {
    const std::uint8_t* seq = StartSeq.data();
    ChangeBegin[position] = static_cast<std::int64_t>(Changes.size());
    const long double end = EndTime;
    std::uint64_t polls = 0;
    for (int l = 1; l <= SiteCount; ++l) {
        int c = seq[l - 1];
        long double leaveRate = -static_cast<long double>(SiteRates[l]) * RateMatrix[c][c] * MutationRate;
        Clock = BranchTime[e] - std::log(static_cast<long double>(rng.UniformReal())) / leaveRate;
        while (Clock < end) {
            const double u = rng.UniformReal();
            const int d1 = (c + 1) % 4, d2 = (c + 2) % 4, d3 = (c + 3) % 4;
            const int d = u < JumpProbs[c][d1] ? d1 : u < JumpProbs[c][d1] + JumpProbs[c][d2] ? d2 : d3;
            Changes.push_back({static_cast<double>(Clock), static_cast<std::uint16_t>(l), static_cast<std::uint8_t>(d),
                               static_cast<std::uint8_t>(c)});
            c = d;
            leaveRate = -static_cast<long double>(SiteRates[l]) * RateMatrix[d][d] * MutationRate;
            Clock = Clock - std::log(static_cast<long double>(rng.UniformReal())) / leaveRate;
            if ((++polls & 4095) == 0) progress.CheckStop();
        }
    }
    ChangeEnd[position] = static_cast<std::int64_t>(Changes.size());
}

void InfectionNet::CoalesceInHost(std::int32_t e, RandomGenerator& rng) {
    const std::int32_t K = InfecteeCount[e];
    const std::int32_t* infectees = InfecteesBegin(e);  // Infectees[e][q] at [q - 1]
    // Lineages in list order: slot 0 is e, then the infectees as they are appended.
    std::vector<std::int32_t> slotNode(static_cast<std::size_t>(K) + 1);
    OrderTree lineages;
    lineages.Reset(slotNode.size());
    slotNode[0] = e;
    lineages.Add(0, +1);
    std::int64_t lineageCount = 1;
    std::size_t nextSlot = 1;
    const long double scale = 2.0L * WithinHostSize * 1.5L;
    const double hostLimit = InfTime[e] + 60.0;

    for (std::int32_t q = K; q >= 1; --q) {
        const std::int32_t c = infectees[q - 1];
        slotNode[nextSlot] = c;
        lineages.Add(nextSlot++, +1);
        ++lineageCount;
        long double m = static_cast<long double>(lineageCount);
        Clock = InfTime[c] + scale * std::log(static_cast<long double>(rng.UniformReal())) / m / (m - 1);
        const double earlier = q > 1 ? InfTime[infectees[q - 2]] : 0.0;
        while (Clock > hostLimit && Clock > earlier && lineageCount > 1) {
            const auto a = static_cast<std::int64_t>(rng.UniformInt(static_cast<std::uint64_t>(lineageCount))) + 1;
            std::int64_t b;
            do b = static_cast<std::int64_t>(rng.UniformInt(static_cast<std::uint64_t>(lineageCount))) + 1;
            while (b == a);
            std::size_t xSlot = lineages.Select(a), ySlot = lineages.Select(b);
            // y is the later infected; on equal times the later in the order, so a lineage
            // never branches off one that is not evolved yet.
            const std::int32_t x0 = slotNode[xSlot], y0 = slotNode[ySlot];
            if (InfTime[y0] < InfTime[x0] || (InfTime[y0] == InfTime[x0] && OrderPosition[y0] < OrderPosition[x0]))
                std::swap(xSlot, ySlot);
            const std::int32_t x = slotNode[xSlot], y = slotNode[ySlot];
            LineageSource[y] = x;
            BranchTime[y] = static_cast<double>(Clock);
            lineages.Add(ySlot, -1);
            --lineageCount;
            if (lineageCount > 1) {
                m = static_cast<long double>(lineageCount);
                Clock = Clock + scale * std::log(static_cast<long double>(rng.UniformReal())) / m / (m - 1);
            }
        }
    }
    for (std::int32_t q = 0; q < K; ++q) {
        const std::int32_t c = infectees[q];
        if (LineageSource[c] == 0) {
            LineageSource[c] = e;
            BranchTime[c] = InfTime[e];
        }
    }
}

void InfectionNet::ComputeDistances(Progress& progress, SpareWorkers* spare, std::int32_t maxThreads) {
    const auto count = static_cast<std::size_t>(InfectedCount);
    const std::size_t blocks = count < 2 ? 0 : (count - 2) / kDistanceBlockRows + 1;
    const std::int64_t pairCount = static_cast<std::int64_t>(count) * static_cast<std::int64_t>(count) / 2;
    // A helper thread costs about what a thousandth of a second of pairs does: fewer pairs stay
    // on the run's own worker.
    constexpr std::int64_t kPairsWorthHelpers = 1 << 21;
    const std::int32_t threads = pairCount >= kPairsWorthHelpers ? std::max(maxThreads, 1) : 1;
    // One histogram per thread; integer counts add exactly, so the sum does not depend on which
    // thread counted which block.
    std::vector<std::vector<std::int64_t>> histograms(static_cast<std::size_t>(threads),
                                                      std::vector<std::int64_t>(SiteCount + 1, 0));
    RunBlocks(static_cast<std::int64_t>(blocks), threads, threads > 1 ? spare : nullptr, progress,
              [&](std::int64_t block, std::int32_t slot) {
                  const std::size_t first = static_cast<std::size_t>(block) * kDistanceBlockRows;
                  AddDistanceBlock(Samples.data(), first, first + kDistanceBlockRows, count,
                                   histograms[static_cast<std::size_t>(slot)].data());
              });
    std::vector<std::int64_t>& histogram = histograms[0];
    for (std::size_t t = 1; t < histograms.size(); ++t)
        for (int d = 0; d <= SiteCount; ++d) histogram[d] += histograms[t][d];
    MaxDistance = 0;
    for (int d = SiteCount; d > 0; --d)
        if (histogram[d] > 0) {
            MaxDistance = d;
            break;
        }
    DistanceCounts.assign(histogram.begin(), histogram.begin() + MaxDistance + 1);
    if (count < 2) {
        DistanceCounts.assign(1, 0);
        MeanDistance = DistanceVariance = 0;
        return;
    }
    const std::int64_t pairs = static_cast<std::int64_t>(count) * static_cast<std::int64_t>(count - 1) / 2;
    long double sum = 0;
    for (int d = 0; d <= MaxDistance; ++d) sum += static_cast<long double>(d) * DistanceCounts[d];
    MeanDistance = sum / pairs;
    DistanceVariance = 0;
    if (count > 2) {
        long double squares = 0;
        for (int d = 0; d <= MaxDistance; ++d) {
            const long double deviation = d - MeanDistance;
            squares += DistanceCounts[d] * deviation * deviation;
        }
        DistanceVariance = squares / (pairs - 1);
    }
}

}  // namespace vellamy

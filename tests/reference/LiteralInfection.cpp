/*
 * Simulates an epidemic and its sequences by brute force over dense tie matrices. SpreadInfection
 * runs period by period: it rescans every active dyad for susceptible–infected pairs and draws
 * exponential infection times, filling the infection order, infectors and infectee lists.
 * EvolveSequences must come after SpreadInfection, since it reads those lists. It walks the
 * infection order, gives each lineage a starting sequence, mutates sites forward to EndTime and
 * merges within-host lineages backward in time. It then calls ComputeDistances on the sampled
 * sequences.
 */
#include "reference/LiteralInfection.h"

#include <algorithm>
#include <cmath>

namespace vellamy::reference {

// Dyads with no tie record keep start and end 0. Such a dyad counts as active only in a period
// that ends at time 0.
LiteralInfection::LiteralInfection(const InfectionNet& inputs) : In(inputs), n(inputs.NodeCount) {
    const auto size = static_cast<std::size_t>(n) + 1;
    TieStart.assign(size, std::vector<double>(size, 0.0));
    TieEnd.assign(size, std::vector<double>(size, 0.0));
    for (const TieRecord& tie : inputs.Net().Ties) {
        TieStart[tie.I][tie.J] = tie.TieStart;
        TieEnd[tie.I][tie.J] = tie.TieEnd;
    }
}

void LiteralInfection::SpreadInfection(RandomGenerator& rng) {
    const std::int32_t T = In.Net().PeriodCount;
    const auto& times = In.Net().PeriodTimes;
    const auto size = static_cast<std::size_t>(n) + 1;
    Infected.assign(size, 0);
    InfTime.assign(size, 0.0);
    Infector.assign(size, 0);
    InfecteeCount.assign(size, 0);
    Infectees.assign(size, std::vector<std::int32_t>(1, 0));
    // An IndexCase of 0 starts the infection at node 1. Each Infectees row begins with a
    // placeholder 0 so that entries are 1-based.
    const std::int32_t first = In.IndexCase == 0 ? 1 : In.IndexCase;
    InfectedCount = 1;
    InfectionOrder = {0, first};
    Infected[first] = 1;
    SIPairCount.assign(static_cast<std::size_t>(T) + 1, 0);

    struct Pair {
        std::int32_t Infector, Susceptible;
    };
    std::vector<Pair> pairs;
    // Clock restarts at each period's start. Infections of the previous period all fell before
    // that start, so infection times are nondecreasing along InfectionOrder.
    for (std::int32_t p = 1; p <= T; ++p) {
        Clock = times[p - 1];
        while (true) {
            pairs.clear();
            for (std::int32_t i = 1; i <= n - 1; ++i)
                for (std::int32_t j = i + 1; j <= n; ++j) {
                    // A dyad counts only if its tie spans the whole period, from at or before its
                    // start to at or after its end. Each susceptible–infected pair is stored
                    // infector first.
                    if (!(TieStart[i][j] <= times[p - 1] && TieEnd[i][j] >= times[p])) continue;
                    if (Infected[i] && !Infected[j]) pairs.push_back({i, j});
                    if (Infected[j] && !Infected[i]) pairs.push_back({j, i});
                }
            const auto count = static_cast<std::int64_t>(pairs.size());
            // This is overwritten on every rescan, so it keeps the count from the period's last
            // scan.
            SIPairCount[p] = count;
            if (count > 0) {
                const double u = rng.UniformReal();
                // The wait to the next infection is exponential with rate count × InfectionRate.
                // For example, 4 pairs at rate 0.5 give rate 2 and a mean wait of 0.5.
                Clock += -std::log(static_cast<long double>(u)) / (static_cast<long double>(count) * In.InfectionRate);
                if (Clock < times[p]) {
                    const auto r = rng.UniformInt(static_cast<std::uint64_t>(count)) + 1;
                    const auto [a, s] = pairs[r - 1];
                    ++InfectedCount;
                    InfectionOrder.push_back(s);
                    Infected[s] = 1;
                    InfTime[s] = static_cast<double>(Clock);
                    Infector[s] = a;
                    ++InfecteeCount[a];
                    Infectees[a].resize(static_cast<std::size_t>(InfecteeCount[a]) + 1);
                    Infectees[a][InfecteeCount[a]] = s;
                }
            }
            // Only a clock strictly past the period end, or an empty pair list, ends the period. A
            // clock landing exactly on the end rescans and draws again.
            if (Clock > times[p]) break;
            if (count == 0) break;
        }
    }
}

void LiteralInfection::EvolveSequences(RandomGenerator& rng) {
    constexpr int L = InfectionNet::SiteCount;
    const auto size = static_cast<std::size_t>(n) + 1;
    Clock = 0;
    SeqHistory.assign(size, {});
    SeqTimes.assign(size, {});
    SampledSeq.assign(size, Sequence{});
    LineageSource.assign(size, 0);
    BranchTime.assign(size, 0.0);
    const long double end = In.EndTime;

    // Nodes go in infection order. A lineage's source is the host or an earlier-infected sibling,
    // so it already has its full history when the copy below reads it.
    for (std::int32_t p = 1; p <= InfectedCount; ++p) {
        const std::int32_t e = InfectionOrder[p];
        auto& history = SeqHistory[e];
        auto& entryTimes = SeqTimes[e];
        history.assign(1, Sequence{});
        entryTimes.assign(1, 0.0);
        if (p == 1) {
            const auto& f = In.BaseFreqs;
            for (int l = 1; l <= L; ++l) {
                const double u = rng.UniformReal();
                // Each site of the index case gets a base drawn by cumulative BaseFreqs
                // thresholds.
                history[0][l] = u < f[0] ? 0 : u < f[0] + f[1] ? 1 : u < f[0] + f[1] + f[2] ? 2 : 3;
            }
            entryTimes[0] = 0;
            BranchTime[e] = 0;
        } else {
            const std::int32_t s = LineageSource[e];
            std::size_t k = 0;  // the last entry of s not later than the branch time (the first if none)
            for (std::size_t j = 0; j < SeqTimes[s].size(); ++j)
                if (SeqTimes[s][j] <= BranchTime[e]) k = j;
            history[0] = SeqHistory[s][k];
            entryTimes[0] = BranchTime[e];
        }

        for (int l = 1; l <= L; ++l) {
            int c = history[0][l];
            // A site leaves state c at rate -SiteRate × Q[c][c] × MutationRate. Jump times are
            // drawn forward from the branch time while they fall before EndTime.
            long double leaveRate = -static_cast<long double>(In.SiteRates[l]) * In.RateMatrix[c][c] * In.MutationRate;
            double u = rng.UniformReal();
            Clock = BranchTime[e] - std::log(static_cast<long double>(u)) / leaveRate;
            while (Clock < end) {
                std::size_t j = 0;
                while (j < entryTimes.size() && entryTimes[j] < Clock) ++j;
                const Sequence copy = history[j == 0 ? 0 : j - 1];
                history.insert(history.begin() + static_cast<std::ptrdiff_t>(j), copy);
                entryTimes.insert(entryTimes.begin() + static_cast<std::ptrdiff_t>(j), static_cast<double>(Clock));
                c = history[j][l];
                u = rng.UniformReal();
                const auto& jump = In.JumpProbs[c];
                // The three other bases are taken in cyclic order and chosen by the cumulative
                // JumpProbs of c.
                const int d1 = (c + 1) % 4, d2 = (c + 2) % 4, d3 = (c + 3) % 4;
                const int d = u < jump[d1] ? d1 : u < jump[d1] + jump[d2] ? d2 : d3;
                for (std::size_t k = j; k < history.size(); ++k) history[k][l] = static_cast<std::uint8_t>(d);
                leaveRate = -static_cast<long double>(In.SiteRates[l]) * In.RateMatrix[d][d] * In.MutationRate;
                u = rng.UniformReal();
                Clock = Clock - std::log(static_cast<long double>(u)) / leaveRate;
            }
        }
        // The last entry holds every jump before EndTime, so it becomes the sampled sequence.
        SampledSeq[e] = history.back();

        if (InfecteeCount[e] >= 1) {
            std::vector<std::int32_t> lineages = {0, e};  // [1..LineageCount]
            // Infectees are taken latest first, and each adds a lineage. Because log(u) is
            // negative, the clock moves back from the infectee's infection time. The step shrinks
            // as m(m - 1) grows for m lineages.
            for (std::int32_t q = InfecteeCount[e]; q >= 1; --q) {
                const std::int32_t c = Infectees[e][q];
                lineages.push_back(c);
                auto m = static_cast<long double>(lineages.size() - 1);
                double u = rng.UniformReal();
                Clock = InfTime[c] + 2.0L * In.WithinHostSize * 1.5L * std::log(static_cast<long double>(u)) / m / (m - 1);
                const double earlier = q > 1 ? InfTime[Infectees[e][q - 1]] : 0.0;
                // Merging goes on only while the clock is above InfTime[e] + 60, above the
                // previous infectee's infection time, and at least two lineages remain. Unmerged
                // lineages carry over to the next infectee.
                while (Clock > InfTime[e] + 60.0 && Clock > earlier && lineages.size() - 1 > 1) {
                    const auto count = lineages.size() - 1;
                    const auto a = rng.UniformInt(count) + 1;
                    auto b = rng.UniformInt(count) + 1;
                    while (b == a) b = rng.UniformInt(count) + 1;
                    std::int32_t x = lineages[a], y = lineages[b];
                    // On equal times the later in the infection order is y, as in the fast method.
                    const auto order = [this](std::int32_t v) {
                        return std::find(InfectionOrder.begin(), InfectionOrder.end(), v) - InfectionOrder.begin();
                    };
                    // The swap makes y the later-infected lineage, breaking equal times by
                    // infection order. y is recorded as branching from x at the clock and leaves
                    // the list.
                    if (InfTime[y] < InfTime[x] || (InfTime[y] == InfTime[x] && order(y) < order(x))) std::swap(x, y);
                    LineageSource[y] = x;
                    BranchTime[y] = static_cast<double>(Clock);
                    lineages.erase(std::find(lineages.begin() + 1, lineages.end(), y));
                    if (lineages.size() - 1 > 1) {
                        m = static_cast<long double>(lineages.size() - 1);
                        u = rng.UniformReal();
                        Clock = Clock + 2.0L * In.WithinHostSize * 1.5L * std::log(static_cast<long double>(u)) / m / (m - 1);
                    }
                }
            }
            // Infectees left unmerged branch from the host itself at the host's infection time.
            for (std::int32_t q = 1; q <= InfecteeCount[e]; ++q) {
                const std::int32_t c = Infectees[e][q];
                if (LineageSource[c] == 0) {
                    LineageSource[c] = e;
                    BranchTime[c] = InfTime[e];
                }
            }
        }
    }
    ComputeDistances();
}

// Counts differing sites for every pair of infected nodes, taken in infection order. The histogram
// grows whenever a new maximum distance appears.
void LiteralInfection::ComputeDistances() {
    DistanceCounts.assign(1, 0);
    MaxDistance = 0;
    DistanceList.clear();
    MeanDistance = DistanceVariance = 0;
    if (InfectedCount < 2) return;
    // C is the number of pairs, the divisor of the mean.
    const std::int64_t C = static_cast<std::int64_t>(InfectedCount) * (InfectedCount - 1) / 2;
    for (std::int32_t a = 1; a <= InfectedCount - 1; ++a)
        for (std::int32_t b = a + 1; b <= InfectedCount; ++b) {
            const Sequence& u = SampledSeq[InfectionOrder[a]];
            const Sequence& v = SampledSeq[InfectionOrder[b]];
            std::int32_t d = 0;
            for (int l = 1; l <= InfectionNet::SiteCount; ++l)
                if (u[l] != v[l]) ++d;
            if (d > MaxDistance) {
                MaxDistance = d;
                DistanceCounts.resize(static_cast<std::size_t>(d) + 1, 0);
            }
            ++DistanceCounts[d];
            DistanceList.push_back(d);
        }
    long double sum = 0;
    for (std::int32_t d : DistanceList) sum += d;
    MeanDistance = sum / C;
    // The sample variance uses C - 1 and needs at least two pairs. For example, three infected
    // with distances 2, 4, 6 give C = 3, mean 4 and variance (4 + 0 + 4) / 2 = 4. With two
    // infected it stays 0.
    if (InfectedCount > 2) {
        long double squares = 0;
        for (std::int32_t d : DistanceList) squares += (d - MeanDistance) * (d - MeanDistance);
        DistanceVariance = squares / (C - 1);
    }
}

}  // namespace vellamy::reference

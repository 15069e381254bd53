// One infection run: period by period, every tie present throughout the period between an
// infected and a susceptible node transmits at InfectionRate.
//
// The plain method rescans all n(n-1)/2 dyads at each period start and after each
// infection. Here the ties enter and leave an order tree at the periods they cover, and an
// infection updates only the ties of the new node: the tree holds exactly the pairs the scan
// would find, in the scan's order (records sorted by i, then j), so the wait and the
// uniform choice of the r-th pair use the same draws and give the same chain.
#include <cmath>

#include "infect/OrderTree.h"
#include "infect/InfectionNet.h"
#include "io/Errors.h"
#include "random/Random.h"
#include "progress/Progress.h"

namespace vellamy {

const EvolvedNetwork InfectionNet::kNoNetwork{};

void InfectionNet::SpreadInfection(RandomGenerator& rng, Progress& progress) {
    const std::int32_t n = NodeCount;
    const EvolvedNetwork& net = Net();
    VELLAMY_CHECK(net.NodeCount == n && net.Indexed(), "the run's network is not loaded for its node count");
    const std::int32_t T = net.PeriodCount;
    const std::vector<TieRecord>& ties = net.Ties;
    const std::size_t size = static_cast<std::size_t>(n) + 1;
    Infected.assign(size, 0);
    InfTime.assign(size, 0.0);
    Infector.assign(size, 0);
    InfecteeCount.assign(size, 0);

    const std::int32_t first = IndexCase == 0 ? 1 : IndexCase;
    InfectionOrder.assign(1, 0);
    InfectionOrder.push_back(first);
    InfectedCount = 1;
    Infected[first] = 1;
    SIPairCount.assign(static_cast<std::size_t>(T) + 1, 0);

    OrderTree pairs;
    pairs.Reset(ties.size());
    // Listed dyads with one infected end, present or not: with it the pairs of unlisted
    // dyads follow in the periods where those count as ties.
    std::int64_t listedSplit = net.NodeTieStart[first + 1] - net.NodeTieStart[first];

    auto isPair = [&](std::int32_t r) { return Infected[ties[r].I] != Infected[ties[r].J]; };
    Clock = 0;
    std::uint64_t polls = 0;
    for (std::int32_t p = 1; p <= T; ++p) {
        if ((++polls & 1023) == 0) progress.CheckStop();
        for (std::int64_t k = net.LeaveStart[p - 1]; k < net.LeaveStart[p]; ++k)
            if (isPair(net.LeaveList[k])) pairs.Add(net.LeaveList[k], -1);
        for (std::int64_t k = net.EnterStart[p]; k < net.EnterStart[p + 1]; ++k)
            if (isPair(net.EnterList[k])) pairs.Add(net.EnterList[k], +1);

        const double start = net.PeriodTimes[p - 1], end = net.PeriodTimes[p];
        // A dyad without a record (start 0, end 0) is a tie of a period [0, 0]; no infection
        // can happen there (every wait from time 0 ends after it), but the wait is drawn.
        const bool unlistedAreTies = start >= 0 && end <= 0;
        Clock = start;
        while (true) {
            std::int64_t count = pairs.Total();
            if (unlistedAreTies) {
                // Every dyad with one infected end, less the listed ones that are no tie here.
                const std::int64_t infected = InfectedCount;
                count = infected * (n - infected) - (listedSplit - pairs.Total());
            }
            SIPairCount[p] = count;
            if (count == 0) break;
            const double u = rng.UniformReal();
            Clock += -std::log(static_cast<long double>(u)) / (static_cast<long double>(count) * InfectionRate);
            if (Clock < end) {
                const auto r = static_cast<std::int64_t>(rng.UniformInt(static_cast<std::uint64_t>(count))) + 1;
                VELLAMY_CHECK(r <= pairs.Total(), "infection in a period of unlisted ties");
                const auto record = static_cast<std::int32_t>(pairs.Select(r));
                const TieRecord& tie = ties[record];
                const std::int32_t infector = Infected[tie.I] ? tie.I : tie.J;
                const std::int32_t s = infector == tie.I ? tie.J : tie.I;

                ++InfectedCount;
                InfectionOrder.push_back(s);
                Infected[s] = 1;
                InfTime[s] = static_cast<double>(Clock);
                Infector[s] = infector;
                ++InfecteeCount[infector];
                for (std::int64_t k = net.NodeTieStart[s]; k < net.NodeTieStart[s + 1]; ++k) {
                    const std::int32_t q = net.NodeTieList[k];
                    const std::int32_t other = ties[q].I == s ? ties[q].J : ties[q].I;
                    const int delta = Infected[other] ? -1 : +1;
                    listedSplit += delta;
                    if (net.FirstPeriod[q] <= p && p <= net.LastPeriod[q]) pairs.Add(q, delta);
                }
                if ((++polls & 1023) == 0) progress.CheckStop();
            }
            if (Clock > end) break;
        }
    }
    BuildInfecteeLists();
}

void InfectionNet::BuildInfecteeLists() {
    const std::size_t size = static_cast<std::size_t>(NodeCount) + 1;
    InfecteeStart.assign(size + 1, 0);
    for (std::int32_t p = 2; p <= InfectedCount; ++p) ++InfecteeStart[Infector[InfectionOrder[p]] + 1];
    for (std::size_t v = 1; v < InfecteeStart.size(); ++v) InfecteeStart[v] += InfecteeStart[v - 1];
    InfecteeList.resize(static_cast<std::size_t>(InfectedCount) - 1);
    std::vector<std::int64_t> fill(InfecteeStart.begin(), InfecteeStart.end() - 1);
    for (std::int32_t p = 2; p <= InfectedCount; ++p) {
        const std::int32_t s = InfectionOrder[p];
        InfecteeList[fill[Infector[s]]++] = s;
    }
}

}  // namespace vellamy

/*
 * Loads a CNet file's period times and tie records into a shared, read-only network, then builds
 * its lookup indexes: for each record, the run of periods it is present in; per period, the
 * records entering and leaving; and per node, the records touching it. BuildIndex needs NodeCount,
 * PeriodCount, PeriodTimes and Ties set first, and it fills each index as counting-sort CSR
 * buckets in record order.
 */
#include "infect/EvolvedNetwork.h"

#include <algorithm>

#include "io/Errors.h"
#include "io/TextReader.h"

namespace vellamy {

std::shared_ptr<const EvolvedNetwork> LoadEvolvedNetwork(TextReader& reader, std::int32_t nodeCount) {
    CNetContents contents = ReadCNetFile(reader, nodeCount);
    auto network = std::make_shared<EvolvedNetwork>();
    network->NodeCount = nodeCount;
    network->PeriodCount = contents.PeriodCount;
    network->PeriodTimes = std::move(contents.PeriodTimes);
    network->Ties = std::move(contents.Records);
    network->BuildIndex();
    return network;
}

std::shared_ptr<const EvolvedNetwork> LoadEvolvedNetwork(const std::string& path, const std::string& displayName,
                                                         std::int32_t nodeCount) {
    TextReader reader(path, displayName);
    return LoadEvolvedNetwork(reader, nodeCount);
}

void EvolvedNetwork::BuildIndex() {
    const std::int32_t T = PeriodCount;
    const std::size_t R = Ties.size();
    VELLAMY_CHECK(T >= 0 && PeriodTimes.size() == static_cast<std::size_t>(T) + 1,
                  "period times do not match the period count");
    FirstPeriod.resize(R);
    LastPeriod.resize(R);
    EnterStart.assign(static_cast<std::size_t>(T) + 2, 0);
    LeaveStart.assign(static_cast<std::size_t>(T) + 2, 0);
    const auto times = PeriodTimes.begin();
    for (std::size_t r = 0; r < R; ++r) {
        // Present in period p when TieStart <= times[p-1] and TieEnd >= times[p]: both hold on one
        // run of periods, as the times never decrease.
        FirstPeriod[r] = static_cast<std::int32_t>(std::lower_bound(times, times + T, Ties[r].TieStart) - times) + 1;
        LastPeriod[r] = static_cast<std::int32_t>(std::upper_bound(times + 1, times + T + 1, Ties[r].TieEnd) - times) - 1;
        // A record present in no period (FirstPeriod > LastPeriod) goes in neither bucket list.
        if (FirstPeriod[r] <= LastPeriod[r]) {
            // Counting at p+1 lets the prefix sums below leave bucket p spanning EnterStart[p] to
            // EnterStart[p+1].
            ++EnterStart[FirstPeriod[r] + 1];
            ++LeaveStart[LastPeriod[r] + 1];
        }
    }
    for (std::size_t p = 1; p < EnterStart.size(); ++p) {
        EnterStart[p] += EnterStart[p - 1];
        LeaveStart[p] += LeaveStart[p - 1];
    }
    EnterList.resize(static_cast<std::size_t>(EnterStart.back()));
    LeaveList.resize(static_cast<std::size_t>(LeaveStart.back()));
    {
        // The cursors start at each bucket's start and advance in record order, so each bucket
        // lists its records by increasing index.
        std::vector<std::int64_t> enterFill(EnterStart.begin(), EnterStart.end() - 1);
        std::vector<std::int64_t> leaveFill(LeaveStart.begin(), LeaveStart.end() - 1);
        for (std::size_t r = 0; r < R; ++r) {
            if (FirstPeriod[r] > LastPeriod[r]) continue;
            EnterList[enterFill[FirstPeriod[r]]++] = static_cast<std::int32_t>(r);
            LeaveList[leaveFill[LastPeriod[r]]++] = static_cast<std::int32_t>(r);
        }
    }

    const std::size_t n = static_cast<std::size_t>(NodeCount);
    NodeTieStart.assign(n + 2, 0);
    // Each record is listed under both endpoints, so NodeTieList holds two entries per tie.
    for (const TieRecord& tie : Ties) {
        ++NodeTieStart[tie.I + 1];
        ++NodeTieStart[tie.J + 1];
    }
    for (std::size_t v = 1; v < NodeTieStart.size(); ++v) NodeTieStart[v] += NodeTieStart[v - 1];
    NodeTieList.resize(static_cast<std::size_t>(NodeTieStart.back()));
    std::vector<std::int64_t> fill(NodeTieStart.begin(), NodeTieStart.end() - 1);
    for (std::size_t r = 0; r < R; ++r) {
        NodeTieList[fill[Ties[r].I]++] = static_cast<std::int32_t>(r);
        NodeTieList[fill[Ties[r].J]++] = static_cast<std::int32_t>(r);
    }
}

}  // namespace vellamy

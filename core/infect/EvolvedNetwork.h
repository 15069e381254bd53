#pragma once
// The evolved network of one CNet file with the index a run reads it by. It is loaded once and
// then only read: every run on the network, on any worker, shares one copy, so a batch holds a
// network once however many workers run on it.
#include <cstdint>
#include <memory>
#include <vector>

#include "cnet/CNetFile.h"

namespace vellamy {

class TextReader;

struct EvolvedNetwork {
    std::int32_t NodeCount = 0;
    std::int32_t PeriodCount = 0;
    std::vector<double> PeriodTimes;  // [0..PeriodCount]
    std::vector<TieRecord> Ties;      // sorted by (I, J), one per dyad (a later line wins)

    // Period index of the tie records: a record is present in periods FirstPeriod..LastPeriod,
    // and enters or leaves the present ties at the periods of the buckets (CSR by period).
    std::vector<std::int32_t> FirstPeriod, LastPeriod;
    std::vector<std::int64_t> EnterStart, LeaveStart;
    std::vector<std::int32_t> EnterList, LeaveList;
    // Records incident to each node, CSR by node.
    std::vector<std::int64_t> NodeTieStart;
    std::vector<std::int32_t> NodeTieList;

    // The index from NodeCount, PeriodCount, PeriodTimes and Ties.
    void BuildIndex();
    bool Indexed() const {
        return NodeTieStart.size() == static_cast<std::size_t>(NodeCount) + 2 && FirstPeriod.size() == Ties.size() &&
               EnterStart.size() == static_cast<std::size_t>(PeriodCount) + 2;
    }
};

// Reads and checks a CNet file for `nodeCount` nodes (cnet/CNetFile.h) and indexes it.
std::shared_ptr<const EvolvedNetwork> LoadEvolvedNetwork(TextReader& reader, std::int32_t nodeCount);
std::shared_ptr<const EvolvedNetwork> LoadEvolvedNetwork(const std::string& path, const std::string& displayName,
                                                         std::int32_t nodeCount);

}  // namespace vellamy

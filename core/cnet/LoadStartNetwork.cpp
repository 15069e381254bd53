/*
 * Keeps the tie records of a run and their index. TieListed maps each DyadKey to a position in
 * TieRecords. OpenRecord adds to both together, so they stay in step. LoadStartNetwork empties
 * both, reads the start ties and opens a record at time 0 for each.
 */
#include "cnet/CNetRun.h"
#include "net/NetworkFile.h"

namespace vellamy {

const CNetRun::TieRecord* CNetRun::RecordOf(NodeId i, NodeId j) const {
    auto found = TieListed.find(DyadKey(i, j));
    return found == TieListed.end() ? nullptr : &TieRecords[found->second];
}

void CNetRun::OpenRecord(NodeId i, NodeId j, double start) {
    // The index stored is the size before the push_back, which is the position the new record
    // takes.
    TieListed.emplace(DyadKey(i, j), TieRecords.size());
    TieRecords.push_back({i, j, start, 0.0});
}

void CNetRun::LoadStartNetwork() {
    Net.Adjacency.Reset(Net.NodeCount);
    TieRecords.clear();
    TieListed.clear();
    // The header line's node count is skipped: the parameter file's is the one that counts.
    ReadNetworkFileTies(StartNetPath, StartNetName, Net.NodeCount, Net.Adjacency);
    // Room for one record per start tie is reserved before the records are opened.
    TieRecords.reserve(static_cast<std::size_t>(Net.Adjacency.TieCount()));
    TieListed.reserve(static_cast<std::size_t>(Net.Adjacency.TieCount()));
    Net.Adjacency.ForEachTie([this](NodeId i, NodeId j) { OpenRecord(i, j, 0.0); });
}

}  // namespace vellamy

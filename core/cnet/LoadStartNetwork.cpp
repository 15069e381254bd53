#include <algorithm>
#include <string>

#include "cnet/TCNetRun.h"
#include "io/Errors.h"
#include "io/TextReader.h"

namespace vellamy {

const TCNetRun::TieRecord* TCNetRun::RecordOf(NodeId i, NodeId j) const {
    auto found = TieListed.find(DyadKey(i, j));
    return found == TieListed.end() ? nullptr : &TieRecords[found->second];
}

void TCNetRun::OpenRecord(NodeId i, NodeId j, double start) {
    TieListed.emplace(DyadKey(i, j), static_cast<std::uint32_t>(TieRecords.size()));
    TieRecords.push_back({i, j, start, 0.0});
}

void TCNetRun::LoadStartNetwork() {
    const NodeId n = Net.NodeCount;
    Net.Adjacency.Reset(n);
    TieRecords.clear();
    TieListed.clear();

    // The header line names a node count; the parameter file's is the one that counts.
    TextReader reader(StartNetPath, StartNetName);
    reader.SkipLine();
    while (!reader.AtEnd()) {
        const std::int32_t a = reader.ReadInteger();
        const int line = reader.Line();
        const std::int32_t b = reader.ReadInteger();
        if (a == 0 && b == 0 && reader.AtEnd()) break;  // the empty last line
        if (a < 1 || a > n || b < 1 || b > n)
            throw InputError("The tie " + std::to_string(a) + " " + std::to_string(b) + " names a node outside 1.." +
                                 std::to_string(n),
                             StartNetName, line);
        if (a == b) throw InputError("The tie " + std::to_string(a) + " " + std::to_string(b) + " is a self-tie",
                                     StartNetName, line);
        reader.SkipLine();
        const NodeId i = std::min(a, b), j = std::max(a, b);
        if (Net.Adjacency.AddTie(i, j)) OpenRecord(i, j, 0.0);
    }
}

}  // namespace vellamy

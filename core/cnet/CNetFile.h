#pragma once
// The CNet file, a network in continuous time: the period count T, the T + 1 period
// boundaries, then one record "i j start end" per dyad that held a tie, every time in the
// default real form. The CNet run writes it and the infection task reads it, both through
// here, so the two sides cannot drift apart.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "net/Adjacency.h"

namespace vellamy {

class TextReader;
class TextWriter;

inline constexpr const char* kCNetFileStem = "CNet";
// kCNetFileStem + k + ".txt": run k's CNet file.
inline std::string CNetFileName(std::int64_t k) { return kCNetFileStem + std::to_string(k) + ".txt"; }

// One tie episode of dyad I < J, from TieStart to TieEnd.
struct TieRecord {
    NodeId I = 0, J = 0;
    double TieStart = 0, TieEnd = 0;
    friend bool operator==(const TieRecord&, const TieRecord&) = default;
};

struct CNetContents {
    std::int32_t PeriodCount = 0;
    std::vector<double> PeriodTimes;  // [0..PeriodCount]
    std::vector<TieRecord> Records;   // sorted by (I, J), one per dyad
};

// Every line of the file; the records go out in dyad order whatever their order here (each
// dyad at most once).
void WriteCNetFile(TextWriter& file, std::int32_t periodCount, std::span<const double> periodTimes,
                   std::span<const TieRecord> records);
void WriteCNetFile(TextWriter& file, const CNetContents& contents);

// Reads and checks a CNet file for a network of `nodeCount` nodes: a negative count, period
// times that are not finite or decrease, too few of them, a record naming a node outside
// 1..nodeCount or a node twice, a record whose four fields do not stand on one line, that
// starts after it ends or ends after the last period time, and a last record without its
// line end (a file cut short) are refused with the file and the line, and every check is
// made before anything is sized by a count from the file. A record with I > J is never
// consulted and is dropped; of two records of one dyad the later line wins. Tie times with
// 2 decimals, as older files hold them, read as well.
CNetContents ReadCNetFile(const std::string& path, const std::string& displayName, NodeId nodeCount);
CNetContents ReadCNetFile(TextReader& reader, NodeId nodeCount);

}  // namespace vellamy

#pragma once
// The logistic-regression file of one network: one line per dyad in dyad order with i, j,
// the tie value and the dyad's change statistics (absolute values) for the chosen terms.
#include <cstdint>
#include <string>

namespace vellamy {

class Progress;
class TextWriter;
class TStaticSocioNet;

struct LogRegStops {
    std::int32_t Star = 0, Path = 0, Poly = 0, NestedStar = 0;
};

struct LogRegFiles {
    std::string NetPath, NetName;      // "SNet" + k + ".txt"
    std::string AttPath, AttName;      // the attribute file, the same for every network
    std::string LogRegPath, LogRegName;  // "SLogReg" + k + ".txt"
};

// Loads the network and the attributes and checks both against the stop sizes: what the task
// checks of every network before it writes any file.
void LoadLogRegInputs(const LogRegFiles& files, const LogRegStops& stops, TStaticSocioNet& net);

// Loads the network and the attributes, checks both, then creates the LogReg file and writes
// it: a bad input leaves an existing LogReg file of that name as it was.
void WriteLogRegFile(const LogRegFiles& files, const LogRegStops& stops, Progress& progress);

// An upper bound of the file's size in bytes for n nodes, the asked columns and A attributes.
std::uint64_t LogRegSizeBound(std::int32_t nodeCount, const LogRegStops& stops, std::int32_t attributeCount);
// Refuses, with both figures, a file whose bound less the size of the file it replaces
// passes the free space of its disk.
void CheckLogRegSpace(const std::string& name, std::uint64_t bound, std::uint64_t replaced, std::uint64_t available);

// The lines of a loaded network with its attribute rows.
void WriteLogRegLines(const TStaticSocioNet& net, const LogRegStops& stops, TextWriter& out, Progress& progress);

}  // namespace vellamy

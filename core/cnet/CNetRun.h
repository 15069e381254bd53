#pragma once
// Network evolution in continuous time: proposals arrive as a Poisson process of rate
// EventRate, each one a single-toggle Metropolis step, and every dyad holds at most one tie
// episode per run. A run writes its CNet file: the period boundaries, then one record
// (i, j, start, end) per dyad that held a tie.
//
// The tie records are sparse, one per dyad that ever held a tie, so a run costs
// O(n + ties + changes) memory and works at 100 000 nodes.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "cnet/CNetFile.h"
#include "net/TStaticSocioNet.h"
#include "random/Random.h"
#include "sim/MetropolisSampler.h"

namespace vellamy {

class Progress;

// EventRate x EndTime above this is refused: days of work at millions of arrivals a second,
// and near 1e16 the clock, a double, would stop advancing.
inline constexpr double kMaxExpectedArrivals = 1e12;

class CNetRun {
public:
    // The CNet file's record; TieEnd is 0 while the tie is still present.
    using TieRecord = vellamy::TieRecord;

    // The network of the batch (attributes and the current ties) and the sampler whose
    // single-toggle step drives it (the model).
    TStaticSocioNet Net;
    MetropolisSampler Sampler;

    // Parameter file.
    std::int32_t NetCount = 0;
    std::int32_t EndTime = 0;
    double EventRate = 0;

    // State of the current run.
    double NetClock = 0;
    std::int32_t PeriodCount = 0;
    std::vector<double> PeriodTimes;  // [0..PeriodCount] once the run ended
    // One record per dyad that held a tie, in the order the episodes began (the start ties first,
    // in dyad order); TieListed finds a dyad's record from its DyadKey.
    std::vector<TieRecord> TieRecords;
    std::unordered_map<std::uint64_t, std::size_t> TieListed;
    std::int64_t Arrivals = 0, Formations = 0, Endings = 0;
    // Set when the run reached a state in which nothing can change any more: no tie present
    // and every dyad already used its episode. The clock then ran straight to EndTime.
    bool Frozen = false;

    // Files: full paths to open, and the names as the user typed them (shown in errors).
    std::string ParamFilePath, ParamFileName = "CParams.evn";
    std::string AttFilePath, AttFileName;
    std::vector<std::string> Warnings;  // what reading the inputs found and went past
    std::string StartNetPath, StartNetName;
    std::string CNetFilePath, CNetFileName;

    // Reads the parameter file and, when it declares attributes, the attribute file; refuses
    // settings under which a run could not end or would index outside its arrays. Nothing of
    // the object changes when it fails.
    void ReadCNetParams();
    // The parameter file from any source; the attribute file from `attributeFile`, or from
    // AttFilePath when that is null.
    void ReadCNetParamFile(TextReader& reader, TextReader* attributeFile);

    // Clears the ties and records and loads the start network; each start tie gets an open
    // record from time 0. Pairs naming a node outside 1..NodeCount, or a node twice, are
    // refused with file and line; the "0 0" that the empty last line reads as is no tie.
    void LoadStartNetwork();

    // One run: LoadStartNetwork, Evolve, WriteCNetFile, every draw from `rng`. Progress goes
    // from `start` to `start + span` with the clock; a stop leaves the run's CNet file unwritten.
    void RunCNet(RandomGenerator& rng, Progress& progress, double start = 0, double span = 1);

    // The arrivals of a run from the loaded start network up to EndTime, the closing of the
    // open records; the network object then holds the network at EndTime.
    void Evolve(RandomGenerator& rng, Progress& progress, double start = 0, double span = 1);

    // The CNet file of the latest run, created anew.
    void WriteCNetFile() const;

    static std::uint64_t DyadKey(NodeId i, NodeId j) {
        return (static_cast<std::uint64_t>(i) << 32) | static_cast<std::uint32_t>(j);
    }
    // The record of dyad i < j, or nullptr when it has none.
    const TieRecord* RecordOf(NodeId i, NodeId j) const;

private:
    void OpenRecord(NodeId i, NodeId j, double start);
};

}  // namespace vellamy

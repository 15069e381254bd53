#pragma once
// The infection task's object: its settings and sequence model, the evolved network of the
// current CNet file, the transmission chain of a run, the sequences and the distances.
//
// Ties are kept as one record per listed dyad, not as (n+1)^2 matrices, so a CNet file of
// 100 000 nodes loads in O(n + records). The spread keeps the susceptible-infected pairs
// in scan order in an order tree instead of rescanning every dyad; the sequences keep, per
// lineage, the changes of each site instead of a whole sequence per mutation. Both draw in
// the same order as the plain methods, so a seed gives the same chain and sequences.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "infect/EvolvedNetwork.h"

namespace vellamy {

class Progress;
class RandomGenerator;
class SpareWorkers;
class TextReader;
class TextWriter;

// One change of a site on a lineage: from Time on, the site holds State instead of Before.
struct SiteChange {
    double Time;
    std::uint16_t Site;  // 1..SiteCount
    std::uint8_t State;
    std::uint8_t Before;
};

class InfectionNet {
public:
    static constexpr int SiteCount = 500;
    // A sample packed two bits a site, as two bit planes: site l's low bit in word (l-1)/64
    // of the first plane, its high bit in the same place of the second.
    static constexpr int PlaneWords = (SiteCount + 63) / 64;
    static constexpr int PackedWords = 2 * PlaneWords;
    using PackedSeq = std::array<std::uint64_t, PackedWords>;

    // Parameter file.
    std::int32_t NodeCount = 0;
    std::int32_t NetCount = 0;
    std::int32_t InfReplicates = 0;
    std::int32_t EndTime = 0;
    double InfectionRate = 0;
    std::int32_t WithinHostSize = 0;
    std::int32_t IndexCase = 0;  // 0 in the file means node 1

    // Mutation matrix file and site rate file.
    double MutationRate = 0;
    std::array<double, 4> BaseFreqs{};
    std::array<std::array<double, 4>, 4> RateMatrix{};
    std::array<std::array<double, 4>, 4> JumpProbs{};  // [i][i] unused
    std::vector<double> SiteRates;                     // [1..SiteCount]

    // Files: paths to open and the names shown in errors.
    std::string ParamFilePath, ParamFileName = "IParams.evn";
    std::string MuMatrixPath, MuMatrixName = "mumatrix.txt";
    std::string SiteRatePath, SiteRateName = "gammamu.txt";
    std::string NetFilePath, NetFileName;

    // The evolved network of the current CNet file, read-only: the objects of the runs on one
    // network share it.
    std::shared_ptr<const EvolvedNetwork> Network;
    const EvolvedNetwork& Net() const { return Network ? *Network : kNoNetwork; }

    // Transmission chain of the latest run (nodes 1..n).
    std::vector<std::uint8_t> Infected;
    std::vector<double> InfTime;
    std::vector<std::int32_t> Infector;
    std::vector<std::int32_t> InfecteeCount;
    std::int32_t InfectedCount = 0;
    std::vector<std::int32_t> InfectionOrder;  // [1..InfectedCount]
    long double Clock = 0;
    // Pairs found by the latest scan of each period [1..T] (kept for tests and reports).
    std::vector<std::int64_t> SIPairCount;

    // Sequences of the latest run.
    std::vector<std::int32_t> LineageSource;  // [1..n]
    std::vector<double> BranchTime;           // [1..n]

    // Distances of the latest run.
    std::int32_t MaxDistance = 0;
    std::vector<std::int64_t> DistanceCounts;  // [0..MaxDistance]
    long double MeanDistance = 0;
    long double DistanceVariance = 0;

    // Reads the parameter file, "mumatrix.txt" and "gammamu.txt" (paths must be set) and
    // refuses settings under which a run could not end or would index outside its arrays.
    void ReadInfectionParams();
    // The three files one by one, from any source (a file, or text in memory).
    void ReadParamFile(TextReader& reader);
    void ReadMuMatrix(TextReader& reader);
    void ReadSiteRates(TextReader& reader);
    // Each mutation adds an entry to its lineage's history: a run whose expected count passes
    // kMaxExpectedMutations (16 bytes an entry) is refused, naming the file of the rate to blame.
    void CheckExpectedMutations() const;
    static constexpr double kMaxExpectedMutations = 1e7;
    // Loads the CNet file named in NetFilePath into a network of its own: period times and tie
    // records, every check made before anything is sized by a count from the file.
    void LoadNetFile();
    void LoadNetFile(TextReader& reader);

    // One infection run over Network (LoadNetFile, or a shared one, first), drawing from `rng`.
    void SpreadInfection(RandomGenerator& rng, Progress& progress);
    // Sequences along the latest chain, distances, and the run's line of the distance file.
    void EvolveSequences(TextWriter& distanceFile, RandomGenerator& rng, Progress& progress);

    // The Infectees lists of the latest run: node a's infectees in order of infection.
    const std::int32_t* InfecteesBegin(std::int32_t a) const { return InfecteeList.data() + InfecteeStart[a]; }
    // The sampled sequence of an infected node, states 0..3 at [1..SiteCount].
    std::vector<std::uint8_t> SampledSeq(std::int32_t node) const;
    // The same as the letters A, C, G, T: SiteCount characters from `letters` on.
    void SampledLetters(std::int32_t node, char* letters) const;

    // Parts of EvolveSequences, public for the benchmarks.
    void EvolveLineages(RandomGenerator& rng, Progress& progress);
    // The pairs go in blocks to the calling thread and to the spare workers it can borrow, at
    // most `maxThreads` threads in all; the result does not depend on how many it had.
    void ComputeDistances(Progress& progress, SpareWorkers* spare = nullptr, std::int32_t maxThreads = 1);
    // Sets the sampled sequences directly (benchmarks, tests): one per node of InfectionOrder,
    // whose nodes, where it lists them, then name them.
    void SetSamples(const std::vector<PackedSeq>& samples) {
        Samples = samples;
        OrderPosition.assign(static_cast<std::size_t>(NodeCount) + 1, -1);
        for (std::size_t p = 1; p < InfectionOrder.size() && p <= samples.size(); ++p)
            OrderPosition.at(static_cast<std::size_t>(InfectionOrder[p])) = static_cast<std::int32_t>(p - 1);
    }
    static PackedSeq Pack(const std::vector<std::uint8_t>& states);  // states at [1..SiteCount]

private:
    static const EvolvedNetwork kNoNetwork;
    long double ExpectedMutationBound(long double siteRateSum) const;
    void BuildInfecteeLists();
    void StartLineage(std::int32_t position, std::int32_t node, RandomGenerator& rng);
    void MutateLineage(std::int32_t position, std::int32_t node, RandomGenerator& rng, Progress& progress);
    void CoalesceInHost(std::int32_t host, RandomGenerator& rng);

    std::vector<std::int64_t> InfecteeStart;
    std::vector<std::int32_t> InfecteeList;

    // Lineage of the infected node at order position p (0-based): its sample and the range of
    // its changes in Changes, sorted by site and, within a site, by time. Its sequence at an
    // earlier time is the sample with the later changes undone, so no lineage keeps its first
    // sequence (500 bytes a node, the larger part of a run's memory).
    std::vector<std::int32_t> OrderPosition;  // [node] -> 0-based position in the order
    std::array<std::uint8_t, SiteCount> StartSeq{};  // the lineage being evolved, at its branch time
    std::vector<SiteChange> Changes;
    std::vector<std::int64_t> ChangeBegin, ChangeEnd;
    std::vector<PackedSeq> Samples;  // per position
};

}  // namespace vellamy

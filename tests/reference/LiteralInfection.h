#pragma once
// The infection run, sequence evolution and distances done the plain way, step by step: a
// full scan of every dyad of dense (n+1)^2 tie matrices at each period start and after each
// infection, a lineage as a time-sorted list of whole sequences rewritten on each mutation,
// and the list of all pairwise distances. The oracle of InfectionNet: same inputs and seed,
// same chain, sequences and distances.
#include <array>
#include <cstdint>
#include <vector>

#include "infect/InfectionNet.h"
#include "random/Random.h"

namespace vellamy::reference {

class LiteralInfection {
public:
    using Sequence = std::array<std::uint8_t, InfectionNet::SiteCount + 1>;  // sites 1..500

    // Takes the settings, the model and the loaded network of `inputs`.
    explicit LiteralInfection(const InfectionNet& inputs);

    void SpreadInfection(RandomGenerator& rng);
    void EvolveSequences(RandomGenerator& rng);  // the lineages, then ComputeDistances
    void ComputeDistances();

    const InfectionNet& In;
    std::int32_t n = 0;
    std::vector<std::vector<double>> TieStart, TieEnd;  // [i][j], i < j

    std::vector<std::int64_t> SIPairCount;
    std::vector<std::uint8_t> Infected;
    std::vector<double> InfTime;
    std::vector<std::int32_t> Infector;
    std::vector<std::vector<std::int32_t>> Infectees;  // [node][1..InfecteeCount]
    std::vector<std::int32_t> InfecteeCount;
    std::int32_t InfectedCount = 0;
    std::vector<std::int32_t> InfectionOrder;  // [1..InfectedCount]
    long double Clock = 0;

    std::vector<std::vector<Sequence>> SeqHistory;  // [node][0..]
    std::vector<std::vector<double>> SeqTimes;
    std::vector<Sequence> SampledSeq;
    std::vector<std::int32_t> LineageSource;
    std::vector<double> BranchTime;

    std::int32_t MaxDistance = 0;
    std::vector<std::int64_t> DistanceCounts;
    std::vector<std::int32_t> DistanceList;
    long double MeanDistance = 0;
    long double DistanceVariance = 0;
};

}  // namespace vellamy::reference

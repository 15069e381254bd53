#pragma once
// The CNet run done the plain way: dense (n+1)^2 matrices of doubles for the tie records,
// the start network read pair by pair into them, the redraw loop with no frozen-state check,
// and the file written by scanning every dyad. The oracle of CNetRun: same model, start file
// and seed, same CNet file, for every run that does not reach the frozen state (there the
// plain loop would redraw without end).
#include <cstdint>
#include <string>

namespace vellamy {
class MetropolisSampler;
class RandomGenerator;
class TStaticSocioNet;
}

namespace vellamy::reference {

// `net` and `sampler` as ReadCNetParams leaves them; the net's ties are replaced by the run's.
void LiteralRunCNet(TStaticSocioNet& net, MetropolisSampler& sampler, RandomGenerator& rng, std::int32_t endTime, double eventRate, const std::string& startPath,
                    const std::string& cnetPath);

}  // namespace vellamy::reference

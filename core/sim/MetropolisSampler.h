#pragma once
// The ERGM sampler: the model's parameters, the change-statistic kernel, and the two
// Metropolis steps over a network it is handed, drawing from a generator it is handed.
//
// Both steps accept a proposal with probability min(1, exp(S)), S the change in the model's
// weighted statistics summed in extended precision. One uniform draw per step, always made,
// so a seed fixes the whole chain.
#include <cstdint>

#include "net/TStaticSocioNet.h"
#include "random/Random.h"
#include "sim/TieMoveLookAhead.h"
#include "stats/ChangeKernel.h"
#include "stats/ModelTerms.h"

namespace vellamy {

class MetropolisSampler {
public:
    MetropolisSampler() = default;
    explicit MetropolisSampler(ModelTerms model) : Model(std::move(model)) {}

    // The model the steps weigh; its attribute rows must not outnumber the network's.
    ModelTerms Model;

    // The latest proposal (DyadI < DyadJ; for a double toggle the removed tie) and whether
    // the step toggled it.
    std::int32_t DyadI = 0;
    std::int32_t DyadJ = 0;
    std::uint8_t Toggled = 0;
    std::int32_t AddedI = 0, AddedJ = 0;  // a double toggle's empty dyad, AddedI < AddedJ
    // From this many nodes, about where the node arrays leave the core's own caches, the double
    // toggle fetches the data of its coming moves ahead (sim/TieMoveLookAhead.h). Only the
    // speed depends on it.
    std::int32_t FetchAheadNodeCount = 1 << 15;

    // Draws a dyad, toggles it when accepted. The network needs at least two nodes.
    void SingleToggleStep(TStaticSocioNet& net, RandomGenerator& rng);
    // Moves one tie to an empty dyad when accepted; with no tie or no empty dyad, nothing.
    void DoubleToggleStep(TStaticSocioNet& net, RandomGenerator& rng);

    // The change statistics of the latest step.
    const ChangeKernel& Changes() const { return changes_; }
    // Makes every step compute the 3-path and triangle changes, for a caller that keeps those
    // counts current: the chain stays the same.
    void ComputeSizeThreeChanges(bool on) { changes_.AlwaysSizeThree = on; }
    // Whether each step computes the change of the 3-path and of the triangle count: asked to, a
    // term of that size, or the recount of larger ones.
    bool ComputesThreePathChange() const { return changes_.AlwaysSizeThree || Model.MaxPath >= 3 || Model.MaxPoly > 3; }
    bool ComputesTriangleChange() const { return changes_.AlwaysSizeThree || Model.MaxPoly >= 3 || Model.MaxPath > 3; }
    // The latest step's change of the 3-path and of the triangle count where the step computed
    // them, null otherwise. Only after a step: before it the kernel holds no changes to point at.
    const std::int64_t* ThreePathChange(bool doubleToggle) const {
        if (!ComputesThreePathChange()) return nullptr;
        return &(doubleToggle ? changes_.PathChangeDouble : changes_.PathChange)[3];
    }
    const std::int64_t* TriangleChange(bool doubleToggle) const {
        if (!ComputesTriangleChange()) return nullptr;
        return &(doubleToggle ? changes_.PolyChangeDouble : changes_.PolyChange)[3];
    }

private:
    ChangeKernel changes_;
    TieMoveLookAhead lookAhead_;  // the double toggle's coming moves, on large networks
};

}  // namespace vellamy

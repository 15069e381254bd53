#pragma once
// The ERGM sampler: the model's parameters, the change-statistic kernel, and the three
// Metropolis steps over a network it is handed, drawing from a generator it is handed.
//
// The single and double toggles accept a proposal with probability min(1, exp(S)), S the
// change in the model's weighted statistics summed in extended precision; the tie/no-tie step
// multiplies exp(S) by the ratio of its reverse proposal's probability to its own. One uniform
// acceptance draw per step, always made, so a seed fixes the whole chain.
#include <array>
#include <cstdint>

#include "net/TStaticSocioNet.h"
#include "random/Random.h"
#include "sim/TieMoveLookAhead.h"
#include "sim/ToggleType.h"
#include "stats/ChangeKernel.h"
#include "stats/ModelTerms.h"
#include "stats/NetworkTermModel.h"

namespace vellamy {

class MetropolisSampler {
public:
    MetropolisSampler() = default;
    explicit MetropolisSampler(ModelTerms model) : Model(std::move(model)) {}

    // The model the steps weigh; its attribute rows must not outnumber the network's.
    ModelTerms Model;
    // The terms by ergm's names the steps weigh beside Model; when any, Start them on the
    // chain's network before the first step.
    NetworkTermModel NetworkTerms;

    // The latest proposal (DyadI < DyadJ; for a double toggle the removed tie) and whether
    // the step toggled it.
    std::int32_t DyadI = 0;
    std::int32_t DyadJ = 0;
    std::uint8_t Toggled = 0;
    std::int32_t AddedI = 0, AddedJ = 0;  // a double toggle's empty dyad, AddedI < AddedJ
    std::int32_t EdgeChange = 0;          // of a single or tie/no-tie proposal: +1 adds, -1 removes
    // From this many nodes, about where the node arrays leave the core's own caches, the double
    // toggle fetches the data of its coming moves ahead (sim/TieMoveLookAhead.h). Only the
    // speed depends on it.
    std::int32_t FetchAheadNodeCount = 1 << 15;

    // Draws a dyad, toggles it when accepted. The network needs at least two nodes.
    void SingleToggleStep(TStaticSocioNet& net, RandomGenerator& rng);
    // Moves one tie to an empty dyad when accepted; with no tie or no empty dyad, nothing.
    void DoubleToggleStep(TStaticSocioNet& net, RandomGenerator& rng);
    // Tie/no-tie: when the network has ties, a fair coin (the top bit of one draw) chooses
    // between a tie drawn uniformly (Adjacency::RandomTie), proposed for removal, and a uniform
    // dyad, toggled; without ties always the dyad. The single toggle's change statistics, and
    // the exact proposal ratio in the acceptance, so the chain has the single toggle's law but
    // proposes a removal half the time: on a sparse network nearly every step is accepted,
    // where a uniform dyad is nearly always empty and its addition refused. Needs no tie index,
    // so its changes of the ties keep no slots.
    void TieNoTieStep(TStaticSocioNet& net, RandomGenerator& rng);
    // `count` tie/no-tie steps, calling after(sampler) after each accepted one (the toggled
    // dyad in DyadI, DyadJ, its changes in Changes(), as the network was before it).
    template <class AfterToggle>
    void TieNoTieSteps(TStaticSocioNet& net, RandomGenerator& rng, std::int64_t count, AfterToggle&& after) {
        for (std::int64_t s = 0; s < count; ++s) {
            TieNoTieStep(net, rng);
            if (Toggled) after(*this);
        }
    }
    void TieNoTieSteps(TStaticSocioNet& net, RandomGenerator& rng, std::int64_t count) {
        TieNoTieSteps(net, rng, count, [](const MetropolisSampler&) {});
    }
    // One step of the given type.
    void Step(ToggleType type, TStaticSocioNet& net, RandomGenerator& rng) {
        switch (type) {
            case ToggleType::Single: SingleToggleStep(net, rng); break;
            case ToggleType::Double: DoubleToggleStep(net, rng); break;
            case ToggleType::TieNoTie: TieNoTieStep(net, rng); break;
        }
    }

    // The logarithm of the tie/no-tie proposal ratio q(reverse) / q(move) for toggling a dyad
    // of a network with `ties` of its `dyads` dyads tied: an addition when `adding`, else a
    // removal. A removal is proposed through both routes (1/(2E) + 1/(2D)); an addition through
    // the dyad alone (1/(2D), or 1/D without ties, when there is no coin).
    static double TieNoTieLogRatio(bool adding, std::int64_t ties, std::int64_t dyads);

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
    // The common tail of the single and tie/no-tie steps: the changes of (i, j), the weighted
    // sum, plus `logRatio`, and the acceptance draw.
    void ToggleDyad(TStaticSocioNet& net, RandomGenerator& rng, std::int32_t i, std::int32_t j, bool tieNoTie);

    // TieNoTieLogRatio by tie count: a chain's tie count wanders within a narrow band, and a
    // logarithm per step would be a good part of it.
    class LogRatioCache {
    public:
        double Of(bool adding, std::int64_t ties, std::int32_t nodeCount) {
            if (nodeCount != nodeCount_) {
                nodeCount_ = nodeCount;
                for (Entry& entry : entries_) entry.Ties = -1;
            }
            const std::int64_t dyads = static_cast<std::int64_t>(nodeCount) * (nodeCount - 1) / 2;
            // Removing one of E ties undoes adding one to E - 1: the one ratio, inverted.
            const std::int64_t key = adding ? ties : ties - 1;
            if (key == 0) return TieNoTieLogRatio(adding, ties, dyads);
            Entry& entry = entries_[static_cast<std::size_t>(key) % entries_.size()];
            if (entry.Ties != key) entry = {key, TieNoTieLogRatio(true, key, dyads)};
            return adding ? entry.Value : -entry.Value;
        }

    private:
        struct Entry {
            std::int64_t Ties = -1;  // the addition at this many ties; -1 none
            double Value = 0;
        };
        std::array<Entry, 2048> entries_{};
        std::int32_t nodeCount_ = -1;
    };

    ChangeKernel changes_;
    LogRatioCache logRatios_;
    TieMoveLookAhead lookAhead_;  // the double toggle's coming moves, on large networks
};

}  // namespace vellamy

#pragma once
// The network object: one undirected network on nodes 1..NodeCount, its node attributes,
// the model's terms, and the arrays in which the statistics leave their results.
//
// The ties live in a sparse store (Adjacency), so a network costs O(n + ties) memory;
// Adjacency.Cell(i, j) reads the upper-triangle cell and Adjacency.Tie(a, b) is the
// symmetric tie test every statistic uses. Counts are 64-bit: at n = 100 000 star, dyad and
// pair counts pass 2^31.
#include <algorithm>
#include <array>
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

#include "net/Adjacency.h"
#include "net/ModelTerms.h"
#include "random/Random.h"
#include "sim/TieMoveLookAhead.h"
#include "stats/MyMath.h"

namespace vellamy {

class Progress;

// Largest node count of a network made from a parameter file.
inline constexpr std::int32_t kMaxNodeCount = 1'000'000;

class TStaticSocioNet : public TModelTerms {
public:
    std::int32_t NodeCount = 0;
    std::int32_t DyadI = 0;  // lower node of the latest proposal
    std::int32_t DyadJ = 0;  // higher node; DyadI < DyadJ
    vellamy::Adjacency Adjacency;

    // Full count (written by CountStatistics).
    std::int64_t EdgeCount = 0;
    std::vector<std::int64_t> StarCounts;
    std::vector<std::int64_t> PathCounts;
    std::vector<std::int64_t> PolyCounts;
    std::vector<std::int64_t> DegreeCounts;  // DegreeCounts[d] = nodes of degree d, d = 0..n

    // Change statistics of the current dyad (single toggle) or dyad pair (double toggle).
    std::vector<std::int64_t> StarChange;
    std::vector<std::int64_t> PathChange;
    std::vector<std::int64_t> PolyChange;
    std::vector<std::int64_t> PathChangeDouble;
    std::vector<std::int64_t> PolyChangeDouble;
    std::vector<double> NestedStarChange;

    std::uint8_t Toggled = 0;  // 1 when the latest step toggled its dyad(s)
    std::uint8_t HasAttributes = 0;
    // From this many nodes, about where the node arrays leave the core's own caches, the double
    // toggle fetches the data of its coming moves ahead (sim/TieMoveLookAhead.h). Only the
    // speed depends on it.
    std::int32_t FetchAheadNodeCount = 1 << 15;

    // Class counts per attribute row 1..A.
    std::vector<std::array<std::int64_t, 3>> AttrDyadChange;
    std::vector<std::array<std::int64_t, 3>> AttrDyadChangeDouble;
    std::vector<std::array<std::int64_t, 8>> AttrTwoStarChange;
    std::vector<std::array<std::int64_t, 8>> AttrTwoStarChangeDouble;
    std::vector<std::array<std::int64_t, 4>> AttrTriangleChange;
    std::vector<std::array<std::int64_t, 4>> AttrTriangleChangeDouble;

    // Sets NodeCount and AttributeCount and sizes every array to its length (n + 1 per size,
    // A + 1 rows), new entries 0; removes every tie. The model terms are sized too.
    void SizeFor(std::int32_t nodeCount, std::int32_t attributeCount);
    // Takes the model (terms, parameters, attributes) of a run; the arrays must be sized.
    void CopyModel(const TModelTerms& model);

    // Draws DyadI < DyadJ uniformly among the n(n-1)/2 dyads; needs NodeCount >= 2.
    void PickRandomDyad() { PickRandomDyad(Random()); }
    void PickRandomDyad(RandomGenerator& rng) { std::tie(DyadI, DyadJ) = RandomDyad(rng, NodeCount); }
    // The draws of PickRandomDyad: the lower node first.
    static std::pair<std::int32_t, std::int32_t> RandomDyad(RandomGenerator& rng, std::int32_t nodeCount) {
        const auto n = static_cast<std::uint64_t>(nodeCount);
        const auto first = static_cast<std::int32_t>(rng.UniformInt(n)) + 1;
        std::int32_t second;
        do {
            second = static_cast<std::int32_t>(rng.UniformInt(n)) + 1;
        } while (second == first);
        // Without a branch: which node is lower is a coin toss, and a mispredicted branch
        // costs a good part of a step. The compiler turns a choice of two values by one
        // condition into a branch, so the swap is arithmetic.
        const std::int32_t swap = (first ^ second) & -static_cast<std::int32_t>(second < first);
        return {first ^ swap, second ^ swap};
    }
    std::int32_t Degree(std::int32_t v) const { return Adjacency.Degree(v); }

    // Attribute classes of row r (stats/AttributeClasses.cpp).
    std::int32_t DyadClass(std::int32_t a, std::int32_t b, std::int32_t r) const;
    std::int32_t TwoStarClass(std::int32_t c, std::int32_t e1, std::int32_t e2, std::int32_t r) const;
    std::int32_t TriangleClass(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t r) const;

    // Single-toggle change statistics of the dyad i < j: the change if the dyad were toggled,
    // negated counts for a present tie (stats/). Each costs time in the degrees of i and j
    // (ThreePathChange also reads their neighbours' degrees), never in n.
    std::int64_t EdgeChange(std::int32_t i, std::int32_t j) const;
    // StarChange[2..starLimit]; NestedStarChange is sized and stays 0 (the term has no definition).
    void ComputeStarChange(std::int32_t i, std::int32_t j, std::int32_t starLimit, std::int32_t nestedStarLimit);
    std::int64_t TriangleChange(std::int32_t i, std::int32_t j) const;
    std::int64_t ThreePathChange(std::int32_t i, std::int32_t j) const;
    // PathChange[3..m] and PolyChange[3..m], m the largest limit, by a search of the paths through
    // the dyad and the cycles it closes; sizes above max(pathLimit, polyLimit) come out 0.
    // Unlike two full counts it leaves the full-count fields alone.
    void RecountPathPolyChange(std::int32_t i, std::int32_t j, std::int32_t starLimit, std::int32_t pathLimit,
                               std::int32_t polyLimit);
    void ComputeAttrDyadChange(std::int32_t i, std::int32_t j, std::int32_t r);
    void ComputeAttrTwoStarChange(std::int32_t i, std::int32_t j, std::int32_t r);
    void ComputeAttrTriangleChange(std::int32_t i, std::int32_t j, std::int32_t r);
    // Every change statistic the single-toggle step reads for the model's terms, equal to the
    // operations above, with the two neighbour lists walked once: the star changes; the path
    // and poly changes (the recount when a size above 3 is asked for, else the closed forms at
    // size 3); per attribute row the dyad classes, the two-star classes when a star term is in
    // the model and the triangle classes when a poly term is. Returns the edge change.
    std::int64_t ComputeSingleToggleChanges(std::int32_t i, std::int32_t j);

    // Full count (stats/): time in the paths enumerated, memory O(n + ties + size). A progress,
    // when given, is polled for a stop once per start node of the path enumeration.
    void CountDegrees();
    void CountStatistics(std::int32_t starLimit, std::int32_t pathLimit, std::int32_t polyLimit,
                         const Progress* progress = nullptr);

    // Double-toggle change statistics: the present tie (a, b) removed and the absent dyad (c, d)
    // added together, a < b, c < d, at most one node shared (stats/). Degrees and ties are those
    // of the current network.
    std::int64_t StarChangeDouble(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, std::int32_t k) const;
    std::int64_t TriangleChangeDouble(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) const;
    // Takes the tie (a, b) out for the part of the added dyad and puts it back.
    std::int64_t ThreePathChangeDouble(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d);
    // PathChangeDouble and PolyChangeDouble [3..m] for the model's own limits (MaxStar, MaxPath,
    // MaxPoly); the second form takes the limits explicitly.
    void RecountPathPolyChangeDouble(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d);
    void RecountPathPolyChangeDouble(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
                                     std::int32_t starLimit, std::int32_t pathLimit, std::int32_t polyLimit);
    void ComputeAttrDyadChangeDouble(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, std::int32_t r);
    // With no shared node AttrTwoStarChange[r] is left holding the counts of (c, d).
    void ComputeAttrTwoStarChangeDouble(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
                                        std::int32_t r);
    void ComputeAttrTriangleChangeDouble(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
                                         std::int32_t r);

    // Metropolis steps (sim/).
    void SingleToggleStep();
    void DoubleToggleStep();

private:
    // StarChange[2..starLimit] from the degrees of i and j without the dyad; inline, as every
    // step calls it.
    void SetStarChanges(std::int64_t di, std::int64_t dj, std::int64_t sign, std::int32_t starLimit) {
        PutStarChanges<false>(StarChange.data(), LastStar(starLimit), di, dj, sign);
    }
    std::int32_t LastStar(std::int32_t starLimit) const {
        const auto sizes = static_cast<std::int64_t>(StarChange.size());
        return static_cast<std::int32_t>(std::min<std::int64_t>(starLimit, sizes - 1));
    }
    // star[2..last] set to, or increased by, the star changes of a toggle.
    template <bool add>
    static void PutStarChanges(std::int64_t* star, std::int32_t last, std::int64_t di, std::int64_t dj,
                               std::int64_t sign) {
        const auto ci = static_cast<std::int32_t>(di), cj = static_cast<std::int32_t>(dj);
        auto put = [star](std::int32_t k, std::int64_t value) {
            if constexpr (add)
                star[k] += value;
            else
                star[k] = value;
        };
        if (last >= 2) put(2, sign * (di + dj));
        if (last >= 3) put(3, sign * (Binomial(ci, 2) + Binomial(cj, 2)));
        for (std::int32_t k = 4; k <= last; ++k) put(k, sign * (Binomial(ci, k - 1) + Binomial(cj, k - 1)));
    }

    // Where one toggle's one-pass changes go: the single-toggle arrays, or the double toggle's,
    // which the removed tie's pass sets and the added dyad's pass adds to. The double toggle's
    // passes compute the two-star and triangle classes of every row, whatever the structural
    // terms (its rule).
    enum class ChangeTarget : std::uint8_t { Single, DoubleFirst, DoubleSecond };
    template <ChangeTarget target>
    std::int64_t ComputeToggleChanges(std::int32_t i, std::int32_t j);
    std::vector<std::int64_t> starChangeDouble_;  // the double toggle's star changes, by size
    TieMoveLookAhead lookAhead_;  // the double toggle's coming moves, on large networks
    // The body of ComputeToggleChanges over the two lists in a form fit for their length.
    template <ChangeTarget target, class Lists>
    std::int64_t ToggleChangesFrom(const Lists& lists, std::int32_t i, std::int32_t j);
    // One of its values put where the target asks: the single array's entry, or the double's.
    template <ChangeTarget target, class T>
    static void Put(T& single, T& sum, const T& value);

    // Working storage of the path search (stats/), reused so that a step allocates nothing; it
    // carries no state from one call to the next. onPath_[v] marks the nodes of the path being
    // extended; a frame is the walk through one node's neighbours.
    struct PathFrame {
        const NodeId* Next;
        const NodeId* End;
    };
    mutable std::vector<std::uint8_t> onPath_;
    mutable std::vector<PathFrame> leftFrames_, rightFrames_;
    mutable std::vector<std::int64_t> pathWork_, cycleWork_;

    // Counts, with the dyad (i, j) taken as present, the k-paths through it and the k-cycles it
    // closes into pathWork_[k] and cycleWork_[k], k = 3..maxSize.
    void CountPathsThroughDyad(std::int32_t i, std::int32_t j, std::int32_t maxSize) const;
    template <class Visit>
    void WalkPaths(NodeId start, std::int32_t maxTies, std::vector<PathFrame>& frames, Visit&& visit) const;
    void PrepareOnPath() const;

    // What the single-toggle operations of one dyad share, found once per dyad and state of
    // the ties (Adjacency.Stamp()), so that a step's several operations walk the two
    // neighbour lists once: the tie, the common neighbours, and the sum over the neighbours of
    // their degree less one that the 3-path change needs. Parts are filled when first asked for.
    struct DyadSummary {
        std::uint64_t Stamp = 0;  // stamps start at 1: nothing summarised yet
        NodeId I = 0, J = 0;
        bool Tie = false;
        bool HasCommon = false, HasEnds = false;
        std::vector<NodeId> Common;
        std::int64_t Ends = 0;
    };
    mutable DyadSummary dyad_;
    const DyadSummary& Summarise(NodeId i, NodeId j) const;  // tie only
    const DyadSummary& SummariseCommon(NodeId i, NodeId j) const;
    const DyadSummary& SummariseEnds(NodeId i, NodeId j) const;
};

}  // namespace vellamy

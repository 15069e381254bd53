#pragma once
// The change statistics of one toggle (or one tie move) on a const network: the change if the
// dyad were toggled, negated counts for a present tie. The kernel owns the arrays the changes
// are left in and every piece of working storage (the path search, the dyad summary), so the
// network it reads stays untouched; one kernel serves one thread.
//
// Each operation costs time in the degrees of the two nodes (ThreePathChange also reads their
// neighbours' degrees, the recount walks the paths through the dyad), never in n.
#include <array>
#include <cstdint>
#include <vector>

#include "net/TStaticSocioNet.h"
#include "stats/ModelTerms.h"
#include "stats/MyMath.h"
#include "stats/PathSearch.h"
#include "stats/StructuralTerms.h"

namespace vellamy {

class ChangeKernel {
public:
    // Change statistics of the latest dyad (single toggle) or move (double toggle), by size
    // (n + 1 entries) or by class (rows 1..A).
    std::vector<std::int64_t> StarChange, PathChange, PolyChange;
    std::vector<std::int64_t> StarChangeDouble, PathChangeDouble, PolyChangeDouble;
    std::vector<double> NestedStarChange;  // stays 0: the term has no definition
    std::vector<std::array<std::int64_t, 3>> AttrDyadChange, AttrDyadChangeDouble;
    std::vector<std::array<std::int64_t, 8>> AttrTwoStarChange, AttrTwoStarChangeDouble;
    std::vector<std::array<std::int64_t, 4>> AttrTriangleChange, AttrTriangleChangeDouble;

    // The one-pass forms compute the 3-path and triangle changes (PathChange[3], PolyChange[3]
    // and their double forms) even when the model has no term of size 3: for a caller that
    // keeps those counts current. Nothing else they compute changes.
    bool AlwaysSizeThree = false;

    // The single-toggle changes of a family, by size.
    const std::vector<std::int64_t>& Change(StructuralFamily family) const {
        return family == StructuralFamily::Star ? StarChange : family == StructuralFamily::Path ? PathChange : PolyChange;
    }
    const std::vector<std::int64_t>& ChangeDouble(StructuralFamily family) const {
        return family == StructuralFamily::Star   ? StarChangeDouble
               : family == StructuralFamily::Path ? PathChangeDouble
                                                  : PolyChangeDouble;
    }

    // Sizes every array for a network of n nodes and A attribute rows, entries 0.
    void SizeFor(std::int32_t nodeCount, std::int32_t attributeCount);

    // The separate operations of the single toggle of dyad i < j.
    std::int64_t EdgeChange(const TStaticSocioNet& net, std::int32_t i, std::int32_t j);
    // StarChange[2..starLimit]; NestedStarChange is sized and stays 0.
    void ComputeStarChange(const TStaticSocioNet& net, std::int32_t i, std::int32_t j, std::int32_t starLimit,
                           std::int32_t nestedStarLimit);
    std::int64_t TriangleChange(const TStaticSocioNet& net, std::int32_t i, std::int32_t j);
    std::int64_t ThreePathChange(const TStaticSocioNet& net, std::int32_t i, std::int32_t j);
    // PathChange[3..m] and PolyChange[3..m], m the largest limit, by a search of the paths through
    // the dyad and the cycles it closes; sizes above max(pathLimit, polyLimit) come out 0.
    void RecountPathPolyChange(const TStaticSocioNet& net, std::int32_t i, std::int32_t j, std::int32_t starLimit,
                               std::int32_t pathLimit, std::int32_t polyLimit);
    void ComputeAttrDyadChange(const TStaticSocioNet& net, std::int32_t i, std::int32_t j, std::int32_t r);
    void ComputeAttrTwoStarChange(const TStaticSocioNet& net, std::int32_t i, std::int32_t j, std::int32_t r);
    void ComputeAttrTriangleChange(const TStaticSocioNet& net, std::int32_t i, std::int32_t j, std::int32_t r);

    // Every change statistic the single-toggle step reads for the model's terms, equal to the
    // operations above, with the two neighbour lists walked once: the star changes; the path
    // and poly changes (the recount when a size above 3 is asked for, else the closed forms at
    // size 3); per attribute row the dyad classes, the two-star classes when a star term is in
    // the model and the triangle classes when a poly term is. Returns the edge change.
    std::int64_t ComputeSingleToggleChanges(const TStaticSocioNet& net, const ModelTerms& model, std::int32_t i,
                                            std::int32_t j);
    // The double toggle's changes into the ...Double arrays, in two passes of the same walk:
    // the removal of the present tie (a, b) on the network as it is, then the addition of the
    // absent dyad (c, d) on the network with (a, b) taken out (the caller hides it between the
    // passes). The two-star and triangle classes of every row are computed whatever the
    // structural terms.
    void ComputeDoubleToggleRemoval(const TStaticSocioNet& net, const ModelTerms& model, std::int32_t a,
                                    std::int32_t b);
    void ComputeDoubleToggleAddition(const TStaticSocioNet& net, const ModelTerms& model, std::int32_t c,
                                     std::int32_t d);

    // The last star size the arrays hold of a limit: min(limit, n).
    std::int32_t LastStar(std::int32_t starLimit) const {
        const auto sizes = static_cast<std::int64_t>(StarChange.size());
        return static_cast<std::int32_t>(std::min<std::int64_t>(starLimit, sizes - 1));
    }

    // star[2..last] set to, or increased by, the star changes of a toggle from the degrees of
    // its two nodes without the dyad; inline, as every step calls it.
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

private:
    // Where one toggle's one-pass changes go: the single-toggle arrays, or the double toggle's,
    // which the removed tie's pass sets and the added dyad's pass adds to.
    enum class ChangeTarget : std::uint8_t { Single, DoubleFirst, DoubleSecond };
    template <ChangeTarget target>
    std::int64_t ComputeToggleChanges(const TStaticSocioNet& net, const ModelTerms& model, std::int32_t i,
                                      std::int32_t j);
    // The body of ComputeToggleChanges over the two lists in a form fit for their length.
    template <ChangeTarget target, class Lists>
    std::int64_t ToggleChangesFrom(const TStaticSocioNet& net, const ModelTerms& model, const Lists& lists,
                                   std::int32_t i, std::int32_t j);
    // One of its values put where the target asks: the single array's entry, or the double's.
    template <ChangeTarget target, class T>
    static void Put(T& single, T& sum, const T& value);
    // Sizes the arrays for the network when they do not fit it: one comparison on every call.
    void EnsureSized(const TStaticSocioNet& net) {
        if (net.NodeCount != sizedNodes_ || net.AttributeCount > sizedRows_) SizeFor(net.NodeCount, net.AttributeCount);
    }
    std::int32_t sizedNodes_ = -1, sizedRows_ = -1;

    PathSearch paths_;

    // What the single-toggle operations of one dyad share, found once per dyad and state of
    // the ties (Adjacency.Stamp(), unique over all networks), so that a step's several
    // operations walk the two neighbour lists once: the tie, the common neighbours, and the sum
    // over the neighbours of their degree less one that the 3-path change needs. Parts are
    // filled when first asked for.
    struct DyadSummary {
        std::uint64_t Stamp = 0;  // stamps start at 1: nothing summarised yet
        NodeId I = 0, J = 0;
        bool Tie = false;
        bool HasCommon = false, HasEnds = false;
        std::vector<NodeId> Common;
        std::int64_t Ends = 0;
    };
    DyadSummary dyad_;
    const DyadSummary& Summarise(const Adjacency& ties, NodeId i, NodeId j);  // tie only
    const DyadSummary& SummariseCommon(const Adjacency& ties, NodeId i, NodeId j);
    const DyadSummary& SummariseEnds(const Adjacency& ties, NodeId i, NodeId j);
};

}  // namespace vellamy

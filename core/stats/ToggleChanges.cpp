// Every change statistic of one dyad's toggle that the model's terms ask for, in one walk over
// the two neighbour lists: the inner loop of the single-toggle chain. The values are those of
// the separate operations (StructuralChanges.cpp, AttributeChanges.cpp); this form only shares
// the work between them and keeps nothing between calls.
#include <algorithm>
#include <cstring>

#include "net/Lanes.h"
#include "net/TStaticSocioNet.h"
#include "stats/AttributeClasses.h"
#include "stats/NeighbourSets.h"

namespace vellamy {
namespace {

constexpr std::size_t kShort = Adjacency::kReadAhead;
static_assert(kShort == 8, "ShortLists holds two vectors of four lanes per list");

// Two lists of at most kShort neighbours, loaded whole and compared all pairs at once in
// vector registers: nothing branches on the lengths or the contents, and in a sparse network a
// mispredicted loop exit costs more than the arithmetic. Lanes past a degree are masked: 0 in
// A (which indexes node arrays harmlessly), -1 in B, so no two of them ever match.
struct ShortLists {
    std::int64_t DegreeA, DegreeB;
    bool Tie;
    std::int64_t Common;
    // Per lane: the node (0 past the degree) and masks of all ones where the lane is within
    // the degree, or is a common neighbour.
    alignas(16) NodeId A[kShort], B[kShort];
    alignas(16) std::int32_t ValidA[kShort], ValidB[kShort], InB[kShort];

    ShortLists(std::span<const NodeId> a, std::span<const NodeId> b, NodeId j)
        : DegreeA(static_cast<std::int64_t>(a.size())), DegreeB(static_cast<std::int64_t>(b.size())) {
        const Lanes low = {0, 1, 2, 3}, high = {4, 5, 6, 7};
        const Lanes da = SplatLanes(static_cast<std::int32_t>(a.size())), db = SplatLanes(static_cast<std::int32_t>(b.size()));
        const Lanes va0 = low < da, va1 = high < da, vb0 = low < db, vb1 = high < db;
        const Lanes a0 = LoadLanes(a.data()) & va0, a1 = LoadLanes(a.data() + 4) & va1;
        const Lanes b0 = LoadLanes(b.data()) & vb0, b1 = LoadLanes(b.data() + 4) & vb1;
        const Lanes c0 = b0 | ~vb0, c1 = b1 | ~vb1;  // -1 past the degree, for the comparisons
        const Lanes other = SplatLanes(j);
        const Lanes tie = (a0 == other) | (a1 == other);
        Lanes in0 = Lanes{}, in1 = Lanes{};
        auto compare = [&](Lanes s) {
            in0 |= a0 == s;
            in1 |= a1 == s;
        };
        compare(Splat<0>(c0)), compare(Splat<1>(c0)), compare(Splat<2>(c0)), compare(Splat<3>(c0));
        compare(Splat<0>(c1)), compare(Splat<1>(c1)), compare(Splat<2>(c1)), compare(Splat<3>(c1));
        std::memcpy(A, &a0, 16), std::memcpy(A + 4, &a1, 16);
        std::memcpy(B, &b0, 16), std::memcpy(B + 4, &b1, 16);
        std::memcpy(ValidA, &va0, 16), std::memcpy(ValidA + 4, &va1, 16);
        std::memcpy(ValidB, &vb0, 16), std::memcpy(ValidB + 4, &vb1, 16);
        std::memcpy(InB, &in0, 16), std::memcpy(InB + 4, &in1, 16);
        Tie = LaneSum(tie) != 0;  // lanes of -1 per match
        Common = -LaneSum(in0 + in1);
    }
    std::int64_t OnesA(const std::uint8_t* value) const { return Masked(ValidA, A, value); }
    std::int64_t OnesB(const std::uint8_t* value) const { return Masked(ValidB, B, value); }
    std::int64_t CommonOnes(const std::uint8_t* value) const { return Masked(InB, A, value); }
    std::int64_t DegreeSumA(const NodeId* degree) const { return Masked(ValidA, A, degree); }
    std::int64_t DegreeSumB(const NodeId* degree) const { return Masked(ValidB, B, degree); }

    // The sum of values[node] over the lanes of the mask; the loads are independent, so their
    // cache misses overlap.
    // In 32 bits: eight degrees or 0/1 values.
    template <class T>
    static std::int64_t Masked(const std::int32_t* mask, const NodeId* nodes, const T* values) {
        std::int32_t sum = 0;
        for (std::size_t k = 0; k < kShort; ++k) sum += mask[k] & static_cast<std::int32_t>(values[nodes[k]]);
        return sum;
    }
};

// Lists of any length, walked by the merges of NeighbourSets.h.
struct LongLists {
    std::span<const NodeId> A, B;
    std::int64_t DegreeA, DegreeB;
    bool Tie;
    const std::vector<NodeId>& CommonList;  // filled when asked for
    std::int64_t Common;

    LongLists(std::span<const NodeId> a, std::span<const NodeId> b, NodeId i, NodeId j, bool needCommon,
              std::vector<NodeId>& common)
        : A(a), B(b), DegreeA(static_cast<std::int64_t>(a.size())), DegreeB(static_cast<std::int64_t>(b.size())),
          Tie(a.size() <= b.size() ? Contains(a, j) : Contains(b, i)), CommonList(common) {
        if (needCommon)
            CollectCommon(a, b, common);
        else
            common.clear();
        Common = static_cast<std::int64_t>(common.size());
    }
    std::int64_t OnesA(const std::uint8_t* value) const { return CountOnes(A, value); }
    std::int64_t OnesB(const std::uint8_t* value) const { return CountOnes(B, value); }
    std::int64_t CommonOnes(const std::uint8_t* value) const { return CountOnes(CommonList, value); }
    std::int64_t DegreeSumA(const NodeId* degree) const { return Sum(A, degree); }
    std::int64_t DegreeSumB(const NodeId* degree) const { return Sum(B, degree); }

    static std::int64_t Sum(std::span<const NodeId> list, const NodeId* degree) {
        std::int64_t sum = 0;
        for (NodeId s : list) sum += degree[s];
        return sum;
    }
};

}  // namespace

std::int64_t TStaticSocioNet::ComputeSingleToggleChanges(std::int32_t i, std::int32_t j) {
    return ComputeToggleChanges(i, j, false);
}

std::int64_t TStaticSocioNet::ComputeToggleChanges(std::int32_t i, std::int32_t j, bool everyAttributeTerm) {
    const auto n1 = static_cast<std::size_t>(NodeCount) + 1;
    if (StarChange.size() < n1 || NestedStarChange.size() < n1) ComputeStarChange(i, j, MaxStar, MaxNestedStar);
    const auto ni = Adjacency.Neighbours(i), nj = Adjacency.Neighbours(j);
    if (ni.size() <= kShort && nj.size() <= kShort) return ToggleChangesFrom(ShortLists(ni, nj, j), i, j, everyAttributeTerm);
    const bool needCommon =
        MaxPath == 3 || MaxPoly == 3 || (AttributeCount > 0 && (MaxPoly > 0 || everyAttributeTerm));
    dyad_.Stamp = 0;  // the summary cache's list is about to hold this dyad's, whatever its state
    return ToggleChangesFrom(LongLists(ni, nj, i, j, needCommon, dyad_.Common), i, j, everyAttributeTerm);
}

template <class Lists>
std::int64_t TStaticSocioNet::ToggleChangesFrom(const Lists& lists, std::int32_t i, std::int32_t j,
                                                bool everyAttributeTerm) {
    const std::int64_t x = lists.Tie ? 1 : 0;
    const std::int64_t sign = 1 - 2 * x;
    // Ties of i and of j other than {i, j}.
    const std::int64_t di = lists.DegreeA - x, dj = lists.DegreeB - x;
    SetStarChanges(di, dj, sign, MaxStar);

    if (MaxPath > 3 || MaxPoly > 3) {
        RecountPathPolyChange(i, j, MaxStar, MaxPath, MaxPoly);
    } else {
        if (MaxPoly == 3) PolyChange[3] = sign * lists.Common;
        if (MaxPath == 3) {
            // As ThreePathChange: middle ties di * dj - c; end ties at i, sum over the other
            // neighbours s of i of (deg s - 1) - c, and likewise at j.
            const NodeId* degree = Adjacency.Degrees();
            std::int64_t ends = lists.DegreeSumA(degree) + lists.DegreeSumB(degree) - lists.DegreeA - lists.DegreeB;
            if (x) ends -= lists.DegreeA + lists.DegreeB - 2;
            PathChange[3] = sign * (di * dj + ends - 3 * lists.Common);
        }
    }

    for (std::int32_t r = 1; r <= AttributeCount; ++r) {
        const std::uint8_t* value = Attributes[r].data();
        const int xi = value[i], xj = value[j];
        AttrDyadChange[r] = {0, 0, 0};
        AttrDyadChange[r][kDyadClass[xi][xj]] = sign;
        if (MaxStar > 0 || everyAttributeTerm) {
            // Two-stars centred at i with ends j and another neighbour of i, and likewise at j.
            const std::int64_t onesI = lists.OnesA(value) - x * xj, onesJ = lists.OnesB(value) - x * xi;
            auto& counts = AttrTwoStarChange[r];
            counts = {};
            counts[kTwoStarClass[xi][xj][1]] += sign * onesI;
            counts[kTwoStarClass[xi][xj][0]] += sign * (di - onesI);
            counts[kTwoStarClass[xj][xi][1]] += sign * onesJ;
            counts[kTwoStarClass[xj][xi][0]] += sign * (dj - onesJ);
        }
        if (MaxPoly > 0 || everyAttributeTerm) {
            const std::int64_t ones = lists.Common ? lists.CommonOnes(value) : 0;  // mostly none
            auto& counts = AttrTriangleChange[r];
            counts = {};
            counts[kTriangleClass[xi + xj]] += sign * (lists.Common - ones);
            counts[kTriangleClass[xi + xj + 1]] += sign * ones;
        }
    }
    return sign;
}

}  // namespace vellamy

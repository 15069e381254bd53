// Every change statistic of one dyad's toggle that the model's terms ask for, in one walk over
// the two neighbour lists: the inner loop of the single-toggle chain. The values are those of
// the separate operations (StructuralChanges.cpp, AttributeChanges.cpp); this form only shares
// the work between them and keeps nothing between calls.
#include <algorithm>
#include <cstring>
#include <type_traits>

#include "net/Lanes.h"
#include "stats/ChangeKernel.h"
#include "stats/AttributeClasses.h"
#include "stats/NeighbourSets.h"

namespace vellamy {
namespace {

constexpr std::size_t kShort = Adjacency::kReadAhead;
static_assert(kShort == 8, "ShortLists holds two vectors of four lanes per list");

// Sums over the neighbours of the two nodes: of their degrees, and of one attribute row.
struct ListSums {
    std::int64_t DegreeA, DegreeB, OnesA, OnesB;
};

// Masks of all ones on the first d of eight lanes, by d.
struct PrefixMasks {
    alignas(32) std::int32_t Row[kShort + 1][kShort];
    constexpr PrefixMasks() : Row{} {
        for (std::size_t d = 0; d <= kShort; ++d)
            for (std::size_t k = 0; k < kShort; ++k) Row[d][k] = k < d ? -1 : 0;
    }
};
constexpr PrefixMasks kPrefixMasks;

// Two lists of at most kShort neighbours, loaded whole and compared all pairs at once in
// vector registers: nothing branches on the lengths or the contents, and in a sparse network a
// mispredicted loop exit costs more than the arithmetic. The sums over a list read all eight
// entries of its block: past the degree they are 0, the number of no node, whose degree is 0
// and whose attribute entry is 0 (checked: the sums fall back to masks when it is not).
struct ShortLists {
    const NodeId* A;
    const NodeId* B;
    std::int64_t DegreeA, DegreeB;
    bool Tie;
    std::int64_t Common;
    const std::int32_t* ValidA;
    const std::int32_t* ValidB;
    alignas(16) std::int32_t InB[kShort];  // all ones where the lane of A is a common neighbour

    ShortLists(std::span<const NodeId> a, std::span<const NodeId> b, NodeId j)
        : A(a.data()), B(b.data()), DegreeA(static_cast<std::int64_t>(a.size())),
          DegreeB(static_cast<std::int64_t>(b.size())), ValidA(kPrefixMasks.Row[a.size()]),
          ValidB(kPrefixMasks.Row[b.size()]) {
        // 0 past the degree in A, -1 in B: no two of them ever match.
        const Lanes a0 = LoadLanes(A), a1 = LoadLanes(A + 4);
        const Lanes c0 = LoadLanes(B) | ~LoadLanes(ValidB), c1 = LoadLanes(B + 4) | ~LoadLanes(ValidB + 4);
        const Lanes other = SplatLanes(j);
        const Lanes tie = (a0 == other) | (a1 == other);
        Lanes in0 = Lanes{}, in1 = Lanes{};
        auto compare = [&](Lanes s) {
            in0 |= a0 == s;
            in1 |= a1 == s;
        };
        compare(Splat<0>(c0)), compare(Splat<1>(c0)), compare(Splat<2>(c0)), compare(Splat<3>(c0));
        compare(Splat<0>(c1)), compare(Splat<1>(c1)), compare(Splat<2>(c1)), compare(Splat<3>(c1));
        std::memcpy(InB, &in0, 16), std::memcpy(InB + 4, &in1, 16);
        Tie = LaneSum(tie) != 0;  // lanes of -1 per match
        Common = -LaneSum(in0 + in1);
    }
    std::int64_t OnesA(const std::uint8_t* value) const { return Ones(A, ValidA, value); }
    std::int64_t OnesB(const std::uint8_t* value) const { return Ones(B, ValidB, value); }
    std::int64_t CommonOnes(const std::uint8_t* value) const { return Masked(InB, A, value); }
    std::int64_t DegreeSumA(const NodeId* degree) const { return Sum(A, degree); }
    std::int64_t DegreeSumB(const NodeId* degree) const { return Sum(B, degree); }
    // The four sums above of one attribute row in one walk, each node number read once.
    ListSums DegreesAndOnes(const NodeId* degree, const std::uint8_t* value) const {
        if (value[0] != 0) return {DegreeSumA(degree), DegreeSumB(degree), OnesA(value), OnesB(value)};
        // One list after the other: two sums live at a time stay in registers in the kernel.
        std::int32_t degreeA = 0, degreeB = 0, onesA = 0, onesB = 0;
        for (std::size_t k = 0; k < kShort; ++k) {
            const auto a = static_cast<std::uint32_t>(A[k]);
            degreeA += degree[a];
            onesA += value[a];
        }
        for (std::size_t k = 0; k < kShort; ++k) {
            const auto b = static_cast<std::uint32_t>(B[k]);
            degreeB += degree[b];
            onesB += value[b];
        }
        return {degreeA, degreeB, onesA, onesB};
    }

    // Sums in 32 bits: eight degrees or 0/1 values. The loads are independent, so their cache
    // misses overlap.
    template <class T>
    static std::int64_t Sum(const NodeId* nodes, const T* values) {
        std::int32_t sum = 0;
        for (std::size_t k = 0; k < kShort; ++k)
            sum += static_cast<std::int32_t>(values[static_cast<std::uint32_t>(nodes[k])]);
        return sum;
    }
    static std::int64_t Ones(const NodeId* nodes, const std::int32_t* valid, const std::uint8_t* value) {
        return value[0] == 0 ? Sum(nodes, value) : Masked(valid, nodes, value);
    }
    template <class T>
    static std::int64_t Masked(const std::int32_t* mask, const NodeId* nodes, const T* values) {
        std::int32_t sum = 0;
        for (std::size_t k = 0; k < kShort; ++k)
            sum += mask[k] & static_cast<std::int32_t>(values[static_cast<std::uint32_t>(nodes[k])]);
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
    ListSums DegreesAndOnes(const NodeId* degree, const std::uint8_t* value) const {
        return {DegreeSumA(degree), DegreeSumB(degree), OnesA(value), OnesB(value)};
    }

    static std::int64_t Sum(std::span<const NodeId> list, const NodeId* degree) {
        std::int64_t sum = 0;
        for (NodeId s : list) sum += degree[s];
        return sum;
    }
};

}  // namespace

template <ChangeKernel::ChangeTarget target, class T>
void ChangeKernel::Put(T& single, T& sum, const T& value) {
    if constexpr (target == ChangeTarget::Single) {
        single = value;
    } else if constexpr (target == ChangeTarget::DoubleFirst) {
        sum = value;
    } else if constexpr (std::is_integral_v<T>) {
        sum += value;
    } else {
        for (std::size_t t = 0; t < value.size(); ++t) sum[t] += value[t];
    }
}

std::int64_t ChangeKernel::ComputeSingleToggleChanges(const TStaticSocioNet& net, const ModelTerms& model,
                                                      std::int32_t i, std::int32_t j) {
    return ComputeToggleChanges<ChangeTarget::Single>(net, model, i, j);
}

void ChangeKernel::ComputeDoubleToggleRemoval(const TStaticSocioNet& net, const ModelTerms& model, std::int32_t a,
                                              std::int32_t b) {
    ComputeToggleChanges<ChangeTarget::DoubleFirst>(net, model, a, b);
}

void ChangeKernel::ComputeDoubleToggleAddition(const TStaticSocioNet& net, const ModelTerms& model, std::int32_t c,
                                               std::int32_t d) {
    ComputeToggleChanges<ChangeTarget::DoubleSecond>(net, model, c, d);
}

template <ChangeKernel::ChangeTarget target>
std::int64_t ChangeKernel::ComputeToggleChanges(const TStaticSocioNet& net, const ModelTerms& model, std::int32_t i,
                                                std::int32_t j) {
    EnsureSized(net);
    const auto ni = net.Adjacency.Neighbours(i), nj = net.Adjacency.Neighbours(j);
    if (ni.size() <= kShort && nj.size() <= kShort)
        return ToggleChangesFrom<target>(net, model, ShortLists(ni, nj, j), i, j);
    const bool needCommon = model.MaxPath == 3 || model.MaxPoly == 3 || AlwaysSizeThree ||
                            (model.AttributeCount > 0 && (model.MaxPoly > 0 || target != ChangeTarget::Single));
    dyad_.Stamp = 0;  // the summary cache's list is about to hold this dyad's, whatever its state
    return ToggleChangesFrom<target>(net, model, LongLists(ni, nj, i, j, needCommon, dyad_.Common), i, j);
}

template <ChangeKernel::ChangeTarget target, class Lists>
std::int64_t ChangeKernel::ToggleChangesFrom(const TStaticSocioNet& net, const ModelTerms& model, const Lists& lists,
                                             std::int32_t i, std::int32_t j) {
    constexpr bool single = target == ChangeTarget::Single;
    const std::int64_t x = lists.Tie ? 1 : 0;
    const std::int64_t sign = 1 - 2 * x;
    // Ties of i and of j other than {i, j}.
    const std::int64_t di = lists.DegreeA - x, dj = lists.DegreeB - x;
    if constexpr (single)
        PutStarChanges<false>(StarChange.data(), LastStar(model.MaxStar), di, dj, sign);
    else
        PutStarChanges<target == ChangeTarget::DoubleSecond>(StarChangeDouble.data(), LastStar(model.MaxStar), di, dj,
                                                             sign);

    // The 3-path's neighbour degree sums and the first row's two-star ones come from one walk
    // when both are asked for (the common model).
    const bool recount = model.MaxPath > 3 || model.MaxPoly > 3;
    const bool twoStarClasses = model.MaxStar > 0 || !single;
    const NodeId* degree = net.Adjacency.Degrees();
    ListSums first{};
    const bool threePaths = model.MaxPath == 3 || AlwaysSizeThree, triangles = model.MaxPoly == 3 || AlwaysSizeThree;
    const bool fused = !recount && threePaths && model.AttributeCount > 0 && twoStarClasses;
    if (fused) first = lists.DegreesAndOnes(degree, net.Attributes[1].data());

    if (recount) {
        RecountPathPolyChange(net, i, j, model.MaxStar, model.MaxPath, model.MaxPoly);
        if constexpr (!single) {
            for (std::int32_t k = 3, m = std::max(model.MaxPath, model.MaxPoly); k <= m; ++k) {
                Put<target>(PathChange[k], PathChangeDouble[k], PathChange[k]);
                Put<target>(PolyChange[k], PolyChangeDouble[k], PolyChange[k]);
            }
        }
    } else {
        if (triangles) Put<target>(PolyChange[3], PolyChangeDouble[3], sign * lists.Common);
        if (threePaths) {
            // As ThreePathChange: middle ties di * dj - c; end ties at i, sum over the other
            // neighbours s of i of (deg s - 1) - c, and likewise at j.
            if (!fused) first.DegreeA = lists.DegreeSumA(degree), first.DegreeB = lists.DegreeSumB(degree);
            std::int64_t ends = first.DegreeA + first.DegreeB - lists.DegreeA - lists.DegreeB;
            if (x) ends -= lists.DegreeA + lists.DegreeB - 2;
            Put<target>(PathChange[3], PathChangeDouble[3], sign * (di * dj + ends - 3 * lists.Common));
        }
    }

    for (std::int32_t r = 1; r <= model.AttributeCount; ++r) {
        const std::uint8_t* value = net.Attributes[r].data();
        const int xi = value[i], xj = value[j];
        std::array<std::int64_t, 3> dyad = {0, 0, 0};
        dyad[kDyadClass[xi][xj]] = sign;
        Put<target>(AttrDyadChange[r], AttrDyadChangeDouble[r], dyad);
        if (twoStarClasses) {
            // Two-stars centred at i with ends j and another neighbour of i, and likewise at j.
            const bool known = fused && r == 1;
            const std::int64_t onesI = (known ? first.OnesA : lists.OnesA(value)) - x * xj;
            const std::int64_t onesJ = (known ? first.OnesB : lists.OnesB(value)) - x * xi;
            std::array<std::int64_t, 8> counts = {};
            counts[kTwoStarClass[xi][xj][1]] += sign * onesI;
            counts[kTwoStarClass[xi][xj][0]] += sign * (di - onesI);
            counts[kTwoStarClass[xj][xi][1]] += sign * onesJ;
            counts[kTwoStarClass[xj][xi][0]] += sign * (dj - onesJ);
            Put<target>(AttrTwoStarChange[r], AttrTwoStarChangeDouble[r], counts);
        }
        if (model.MaxPoly > 0 || !single) {
            const std::int64_t ones = lists.Common ? lists.CommonOnes(value) : 0;  // mostly none
            std::array<std::int64_t, 4> counts = {};
            counts[kTriangleClass[xi + xj]] += sign * (lists.Common - ones);
            counts[kTriangleClass[xi + xj + 1]] += sign * ones;
            Put<target>(AttrTriangleChange[r], AttrTriangleChangeDouble[r], counts);
        }
    }
    return sign;
}

}  // namespace vellamy

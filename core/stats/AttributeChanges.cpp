// Class counts of the attribute terms for toggling one dyad, or moving one tie: from the
// number of neighbours with value 1 instead of a class lookup per neighbour.
#include "net/TStaticSocioNet.h"
#include "stats/AttributeClasses.h"
#include "stats/NeighbourSets.h"

namespace vellamy {
namespace {

// Adds `sign` times the two-stars centred at `centre` with ends `end` and every neighbour of
// the centre other than `skip` (0: none), at their classes.
void AddTwoStars(const Adjacency& ties, const std::uint8_t* x, NodeId centre, NodeId end, NodeId skip,
                 std::int64_t sign, std::array<std::int64_t, 8>& counts) {
    const auto list = ties.Neighbours(centre);
    std::int64_t ones = CountOnes(list, x);
    std::int64_t all = static_cast<std::int64_t>(list.size());
    if (skip != 0 && TieOf(ties, centre, skip)) {
        ones -= x[skip];
        all -= 1;
    }
    counts[kTwoStarClass[x[centre]][x[end]][1]] += sign * ones;
    counts[kTwoStarClass[x[centre]][x[end]][0]] += sign * (all - ones);
}

// Adds `sign` times the triangles on a, b and every common neighbour t of a and b with t not
// in {skip1, skip2}, at their classes.
void AddTriangles(const Adjacency& ties, const std::uint8_t* x, NodeId a, NodeId b, NodeId skip1, NodeId skip2,
                  std::int64_t sign, std::array<std::int64_t, 4>& counts) {
    std::int64_t byOnes[2] = {0, 0};
    ForEachCommon(ties.Neighbours(a), ties.Neighbours(b), [&](NodeId t) {
        if (t != skip1 && t != skip2) ++byOnes[x[t]];
    });
    const int base = x[a] + x[b];
    counts[kTriangleClass[base]] += sign * byOnes[0];
    counts[kTriangleClass[base + 1]] += sign * byOnes[1];
}

}  // namespace

void TStaticSocioNet::ComputeAttrDyadChange(std::int32_t i, std::int32_t j, std::int32_t r) {
    const auto* x = Attributes[r].data();
    AttrDyadChange[r] = {0, 0, 0};
    AttrDyadChange[r][kDyadClass[x[i]][x[j]]] = Summarise(i, j).Tie ? -1 : 1;
}

void TStaticSocioNet::ComputeAttrTwoStarChange(std::int32_t i, std::int32_t j, std::int32_t r) {
    const auto* x = Attributes[r].data();
    auto& counts = AttrTwoStarChange[r];
    // Two-stars centred at i with ends j and a neighbour t != j of i, and likewise at j.
    const auto ni = Adjacency.Neighbours(i), nj = Adjacency.Neighbours(j);
    const std::int64_t x1 = Summarise(i, j).Tie ? 1 : 0;
    const std::int64_t onesI = CountOnes(ni, x) - x1 * x[j], onesJ = CountOnes(nj, x) - x1 * x[i];
    const std::int64_t allI = static_cast<std::int64_t>(ni.size()) - x1, allJ = static_cast<std::int64_t>(nj.size()) - x1;
    const std::int64_t sign = 1 - 2 * x1;
    counts = {};
    counts[kTwoStarClass[x[i]][x[j]][1]] += sign * onesI;
    counts[kTwoStarClass[x[i]][x[j]][0]] += sign * (allI - onesI);
    counts[kTwoStarClass[x[j]][x[i]][1]] += sign * onesJ;
    counts[kTwoStarClass[x[j]][x[i]][0]] += sign * (allJ - onesJ);
}

void TStaticSocioNet::ComputeAttrTriangleChange(std::int32_t i, std::int32_t j, std::int32_t r) {
    const auto* x = Attributes[r].data();
    auto& counts = AttrTriangleChange[r];
    const DyadSummary& d = SummariseCommon(i, j);
    const std::int64_t common = static_cast<std::int64_t>(d.Common.size());
    const std::int64_t ones = CountOnes(d.Common, x);
    const std::int64_t sign = d.Tie ? -1 : 1;
    const int base = x[i] + x[j];
    counts = {};
    counts[kTriangleClass[base]] += sign * (common - ones);
    counts[kTriangleClass[base + 1]] += sign * ones;
}

void TStaticSocioNet::ComputeAttrDyadChangeDouble(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
                                                  std::int32_t r) {
    const auto* x = Attributes[r].data();
    auto& counts = AttrDyadChangeDouble[r];
    counts = {0, 0, 0};
    counts[kDyadClass[x[a]][x[b]]] -= 1;
    counts[kDyadClass[x[c]][x[d]]] += 1;
}

void TStaticSocioNet::ComputeAttrTwoStarChangeDouble(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
                                                     std::int32_t r) {
    auto& counts = AttrTwoStarChangeDouble[r];
    if (a != c && a != d && b != c && b != d) {
        ComputeAttrTwoStarChange(a, b, r);
        counts = AttrTwoStarChange[r];
        ComputeAttrTwoStarChange(c, d, r);
        for (std::size_t k = 0; k < counts.size(); ++k) counts[k] += AttrTwoStarChange[r][k];
        return;
    }
    // s the shared node, p the other end of the removed tie, q the other end of the added one.
    const NodeId s = (a == c || a == d) ? a : b;
    const NodeId p = s == a ? b : a;
    const NodeId q = s == c ? d : c;
    const auto* x = Attributes[r].data();
    counts = {};
    AddTwoStars(Adjacency, x, p, s, s, -1, counts);  // centred at p through the removed tie
    AddTwoStars(Adjacency, x, q, s, 0, 1, counts);   // centred at q through the added tie
    // Centred at s: the end p is replaced by q.
    AddTwoStars(Adjacency, x, s, p, p, -1, counts);
    AddTwoStars(Adjacency, x, s, q, p, 1, counts);
}

void TStaticSocioNet::ComputeAttrTriangleChangeDouble(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
                                                      std::int32_t r) {
    const auto* x = Attributes[r].data();
    auto& counts = AttrTriangleChangeDouble[r];
    counts = {};
    AddTriangles(Adjacency, x, a, b, c, d, -1, counts);
    AddTriangles(Adjacency, x, c, d, a, b, 1, counts);
    if (a == c || a == d || b == c || b == d) return;  // the triangle on the three nodes exists neither before nor after
    auto at = [&](NodeId u, NodeId v, NodeId w) -> std::int64_t& { return counts[kTriangleClass[x[u] + x[v] + x[w]]]; };
    if (TieOf(Adjacency, a, c) && TieOf(Adjacency, b, c)) at(a, b, c) -= 1;
    if (TieOf(Adjacency, a, d) && TieOf(Adjacency, b, d)) at(a, b, d) -= 1;
    if (TieOf(Adjacency, a, c) && TieOf(Adjacency, a, d)) at(a, c, d) += 1;
    if (TieOf(Adjacency, b, c) && TieOf(Adjacency, b, d)) at(b, c, d) += 1;
}

}  // namespace vellamy

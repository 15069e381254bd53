#pragma once
// The statistics exactly as their definitions compute them: a dense matrix of the upper
// triangle, degrees by scanning, change statistics by scans over all nodes and node pairs,
// path and poly changes by two full counts that store every oriented path. The oracle of the
// fast operations; slow on purpose.
#include <array>
#include <utility>
#include <cstdint>
#include <vector>

#include "stats/StructuralTerms.h"

namespace vellamy {
class TStaticSocioNet;
}

namespace vellamy::reference {

// C(a, b) by the product loop alone, every step in extended precision stored into a double.
std::int64_t LiteralBinomial(std::int32_t a, std::int32_t b);

class LiteralNet {
public:
    // Copies ties and attributes; the limits are the sizes the double-toggle changes and the
    // full count around a toggle reach.
    explicit LiteralNet(const TStaticSocioNet& net, const StopSizes& limits = {});

    int n = 0;
    std::vector<std::vector<std::int16_t>> Adjacency;  // [i][j] for i < j
    std::vector<std::vector<std::uint8_t>> Attributes;
    std::int32_t MaxStar = 0, MaxPath = 0, MaxPoly = 0;

    bool Tie(int a, int b) const { return Adjacency[a][b] == 1 || Adjacency[b][a] == 1; }
    int Degree(int v) const;

    int DyadClass(int a, int b, int r) const;
    int TwoStarClass(int c, int e1, int e2, int r) const;
    int TriangleClass(int a, int b, int c, int r) const;

    std::int64_t EdgeChange(int i, int j) const;
    std::vector<std::int64_t> StarChange(int i, int j, int starLimit) const;  // [2..limit]
    std::int64_t TriangleChange(int i, int j) const;
    std::int64_t ThreePathChange(int i, int j) const;
    // PathChange and PolyChange [3..m] by two full counts around a toggle.
    void RecountPathPolyChange(int i, int j, int starLimit, int pathLimit, int polyLimit,
                               std::vector<std::int64_t>& pathChange, std::vector<std::int64_t>& polyChange);
    std::array<std::int64_t, 3> AttrDyadChange(int i, int j, int r) const;
    std::array<std::int64_t, 8> AttrTwoStarChange(int i, int j, int r) const;
    std::array<std::int64_t, 4> AttrTriangleChange(int i, int j, int r) const;

    // Full count with path lists.
    std::int64_t EdgeCount = 0;
    std::vector<std::int64_t> StarCounts, PathCounts, PolyCounts, DegreeCounts;
    std::vector<std::vector<std::vector<std::int32_t>>> PathLists;
    void CountStatistics(int starLimit, int pathLimit, int polyLimit);

    // Double toggle: (a, b) present removed, (c, d) absent added.
    std::int64_t StarChangeDouble(int a, int b, int c, int d, int k) const;
    std::int64_t TriangleChangeDouble(int a, int b, int c, int d) const;
    std::int64_t ThreePathChangeDouble(int a, int b, int c, int d) const;
    void RecountPathPolyChangeDouble(int a, int b, int c, int d, std::vector<std::int64_t>& pathChange,
                                     std::vector<std::int64_t>& polyChange);
    std::array<std::int64_t, 3> AttrDyadChangeDouble(int a, int b, int c, int d, int r) const;
    std::array<std::int64_t, 8> AttrTwoStarChangeDouble(int a, int b, int c, int d, int r) const;
    std::array<std::int64_t, 4> AttrTriangleChangeDouble(int a, int b, int c, int d, int r) const;

    // The double toggle's partner draw reads a list of the ties by slot: built in dyad order
    // when first asked for, a moved tie taking the slot of the tie it replaced.
    std::vector<std::pair<int, int>> TieSlots;
};

}  // namespace vellamy::reference

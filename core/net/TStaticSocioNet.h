#pragma once
// The network object: one undirected network on nodes 1..NodeCount, its node attributes,
// the model's terms, and the arrays in which the statistics leave their results.
//
// The ties live in a sparse store (Adjacency), so a network costs O(n + ties) memory;
// Adjacency.Cell(i, j) reads the upper-triangle cell and Adjacency.Tie(a, b) is the
// symmetric tie test every statistic uses. Counts are 64-bit: at n = 100 000 star, dyad and
// pair counts pass 2^31.
#include <array>
#include <cstdint>
#include <vector>

#include "net/Adjacency.h"
#include "net/ModelTerms.h"

namespace vellamy {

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
    void PickRandomDyad();
    std::int32_t Degree(std::int32_t v) const { return Adjacency.Degree(v); }

    // Attribute classes of row r (stats/AttributeClasses.cpp).
    std::int32_t DyadClass(std::int32_t a, std::int32_t b, std::int32_t r) const;
    std::int32_t TwoStarClass(std::int32_t c, std::int32_t e1, std::int32_t e2, std::int32_t r) const;
    std::int32_t TriangleClass(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t r) const;

    // Single-toggle change statistics of the dyad i < j: the change if the dyad were toggled,
    // negated counts for a present tie (stats/).
    std::int64_t EdgeChange(std::int32_t i, std::int32_t j) const;
    void ComputeStarChange(std::int32_t i, std::int32_t j, std::int32_t starLimit, std::int32_t nestedStarLimit);
    std::int64_t TriangleChange(std::int32_t i, std::int32_t j);
    std::int64_t ThreePathChange(std::int32_t i, std::int32_t j);
    void RecountPathPolyChange(std::int32_t i, std::int32_t j, std::int32_t starLimit, std::int32_t pathLimit,
                               std::int32_t polyLimit);
    void ComputeAttrDyadChange(std::int32_t i, std::int32_t j, std::int32_t r);
    void ComputeAttrTwoStarChange(std::int32_t i, std::int32_t j, std::int32_t r);
    void ComputeAttrTriangleChange(std::int32_t i, std::int32_t j, std::int32_t r);

    // Full count (stats/).
    void CountDegrees();
    void CountStatistics(std::int32_t starLimit, std::int32_t pathLimit, std::int32_t polyLimit);

    // Double-toggle change statistics: dyad (i1, j1) and dyad (i2, j2) toggled together (stats/).
    std::int64_t StarChangeDouble(std::int32_t i1, std::int32_t j1, std::int32_t i2, std::int32_t j2, std::int32_t k);
    std::int64_t TriangleChangeDouble(std::int32_t i1, std::int32_t j1, std::int32_t i2, std::int32_t j2);
    std::int64_t ThreePathChangeDouble(std::int32_t i1, std::int32_t j1, std::int32_t i2, std::int32_t j2);
    void RecountPathPolyChangeDouble(std::int32_t i1, std::int32_t j1, std::int32_t i2, std::int32_t j2,
                                     std::int32_t starLimit, std::int32_t pathLimit, std::int32_t polyLimit);
    void ComputeAttrDyadChangeDouble(std::int32_t i1, std::int32_t j1, std::int32_t i2, std::int32_t j2,
                                     std::int32_t r);
    void ComputeAttrTwoStarChangeDouble(std::int32_t i1, std::int32_t j1, std::int32_t i2, std::int32_t j2,
                                        std::int32_t r);
    void ComputeAttrTriangleChangeDouble(std::int32_t i1, std::int32_t j1, std::int32_t i2, std::int32_t j2,
                                         std::int32_t r);

    // Metropolis steps (sim/).
    void SingleToggleStep();
    void DoubleToggleStep();
};

}  // namespace vellamy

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
};

}  // namespace vellamy

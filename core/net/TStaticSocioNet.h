#pragma once
// The network object: one undirected network on nodes 1..NodeCount and its binary node
// attributes. It holds data only: the change statistics (stats/) read it through a const
// reference, and only the sampler (sim/) and the readers change it, so two threads may read
// one network at once.
//
// The ties live in a sparse store (Adjacency), so a network costs O(n + ties) memory;
// Adjacency.Cell(i, j) reads the upper-triangle cell and Adjacency.Tie(a, b) is the
// symmetric tie test every statistic uses.
#include <cstdint>
#include <utility>
#include <vector>

#include "net/Adjacency.h"
#include "random/Random.h"

namespace vellamy {

// Largest node count of a network made from a parameter file.
inline constexpr std::int32_t kMaxNodeCount = 1'000'000;

class TStaticSocioNet {
public:
    std::int32_t NodeCount = 0;
    vellamy::Adjacency Adjacency;
    std::int32_t AttributeCount = 0;
    // Attributes[r][v], rows 1..A, nodes 1..n, values 0 or 1 (checked by the readers).
    std::vector<std::vector<std::uint8_t>> Attributes;

    // Sets NodeCount and AttributeCount, removes every tie and sizes the attribute rows
    // (n + 1 entries each, all 0).
    void SizeFor(std::int32_t nodeCount, std::int32_t attributeCount);

    std::int32_t Degree(std::int32_t v) const { return Adjacency.Degree(v); }

    // A dyad i < j drawn uniformly among the n(n-1)/2; needs NodeCount >= 2.
    std::pair<std::int32_t, std::int32_t> PickRandomDyad(RandomGenerator& rng) const {
        return RandomDyad(rng, NodeCount);
    }
    // The draws of PickRandomDyad: two uniform nodes until they differ, the lower first.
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
};

}  // namespace vellamy

#pragma once
// Networks for the statistics tests: hand-drawn ones from a tie list, the classic shapes, and
// seeded random ones with random 0/1 attributes.
#include <string>
#include <utility>
#include <vector>

#include "net/TStaticSocioNet.h"
#include "random/Random.h"

namespace vellamy::testing {

using TieList = std::vector<std::pair<int, int>>;

inline TStaticSocioNet MakeNet(int n, const TieList& ties, int attributeCount = 0) {
    TStaticSocioNet net;
    net.SizeFor(n, attributeCount);
    for (auto [a, b] : ties) net.Adjacency.AddTie(a, b);
    return net;
}

// Each dyad a tie with probability `density`; attribute values 0/1 with probability 1/2.
inline TStaticSocioNet RandomNet(int n, double density, int attributeCount, std::uint64_t seed) {
    RandomGenerator rng(seed);
    TStaticSocioNet net;
    net.SizeFor(n, attributeCount);
    for (int i = 1; i < n; ++i)
        for (int j = i + 1; j <= n; ++j)
            if (rng.UniformReal() < density) net.Adjacency.AddTie(i, j);
    for (int r = 1; r <= attributeCount; ++r)
        for (int v = 1; v <= n; ++v) net.Attributes[r][v] = static_cast<std::uint8_t>(rng.UniformInt(2));
    return net;
}

struct NamedNet {
    std::string Name;
    TStaticSocioNet Net;
};

// Random networks of many sizes and densities plus the shapes with extreme counts: two nodes,
// isolated nodes, complete, star, cycle, path. Every one has two attribute rows.
inline std::vector<NamedNet> OracleNets(int largestRandom) {
    std::vector<NamedNet> nets;
    auto add = [&nets](std::string name, TStaticSocioNet net, std::uint64_t seed) {
        RandomGenerator rng(seed);
        for (int r = 1; r <= net.AttributeCount; ++r)
            for (int v = 1; v <= net.NodeCount; ++v) net.Attributes[r][v] = static_cast<std::uint8_t>(rng.UniformInt(2));
        nets.push_back({std::move(name), std::move(net)});
    };
    add("two nodes, no tie", MakeNet(2, {}, 2), 1);
    add("two nodes, one tie", MakeNet(2, {{1, 2}}, 2), 2);
    add("three nodes, one tie and an isolated node", MakeNet(3, {{1, 3}}, 2), 3);
    for (int n : {4, 6, 7})
        for (double density : {0.2, 0.5, 0.8}) {
            const std::uint64_t seed = static_cast<std::uint64_t>(n * 100 + density * 10);
            nets.push_back({"random n=" + std::to_string(n) + " p=" + std::to_string(density),
                            RandomNet(n, density, 2, seed)});
        }
    for (int n = 10; n <= largestRandom; n += 10)
        for (double density : {0.05, 0.15, 0.4}) {
            const std::uint64_t seed = static_cast<std::uint64_t>(n * 1000 + density * 100);
            nets.push_back({"random n=" + std::to_string(n) + " p=" + std::to_string(density),
                            RandomNet(n, density, 2, seed)});
        }
    TieList complete, star, cycle, path;
    for (int i = 1; i <= 6; ++i)
        for (int j = i + 1; j <= 6; ++j) complete.push_back({i, j});
    for (int v = 2; v <= 7; ++v) star.push_back({1, v});
    for (int v = 1; v <= 7; ++v) cycle.push_back({v, v % 7 + 1});
    for (int v = 1; v < 6; ++v) path.push_back({v, v + 1});
    add("complete on 6", MakeNet(6, complete, 2), 4);
    add("star with 6 leaves", MakeNet(7, star, 2), 5);
    add("cycle of 7", MakeNet(7, cycle, 2), 6);
    add("path of 5 ties and 2 isolated nodes", MakeNet(8, path, 2), 7);
    return nets;
}

}  // namespace vellamy::testing

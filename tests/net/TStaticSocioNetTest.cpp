/*
 * Tests TStaticSocioNet: a new instance is empty, SizeFor sets the node count, the adjacency and
 * the attribute table, PickRandomDyad draws an unordered node pair with the smaller node first,
 * and Degree counts a node's ties.
 */
#include "net/TStaticSocioNet.h"

#include <gtest/gtest.h>

#include <map>

#include "random/Random.h"

namespace vellamy {
namespace {

TEST(TStaticSocioNet, NewInstanceIsEmpty) {
    TStaticSocioNet net;
    EXPECT_EQ(net.NodeCount, 0);
    EXPECT_EQ(net.AttributeCount, 0);
    EXPECT_EQ(net.Adjacency.TieCount(), 0);
}

TEST(TStaticSocioNet, SizeForGivesTheTableLengths) {
    TStaticSocioNet net;
    net.SizeFor(7, 2);
    EXPECT_EQ(net.NodeCount, 7);
    EXPECT_EQ(net.Adjacency.NodeCount(), 7);
    EXPECT_EQ(net.Attributes.size(), 3u);
    // Two attributes on seven nodes give 3 rows of 8 entries, one more than each count.
    EXPECT_EQ(net.Attributes[2].size(), 8u);
}

TEST(TStaticSocioNet, PickRandomDyadOnTwoNodes) {
    TStaticSocioNet net;
    net.SizeFor(2, 0);
    RandomGenerator rng(1);
    // With two nodes, (1, 2) is the only dyad, so every draw must return it.
    for (int k = 0; k < 100; ++k) ASSERT_EQ(net.PickRandomDyad(rng), (std::pair{1, 2}));
}

TEST(TStaticSocioNet, PickRandomDyadIsUniformOverUnorderedPairs) {
    RandomGenerator rng(2024);
    TStaticSocioNet net;
    const int n = 5;
    net.SizeFor(n, 0);
    std::map<std::pair<int, int>, int> counts;
    const int draws = 100000;
    for (int k = 0; k < draws; ++k) {
        const auto [i, j] = net.PickRandomDyad(rng);
        ASSERT_LT(i, j);
        ASSERT_GE(i, 1);
        ASSERT_LE(j, n);
        ++counts[{i, j}];
    }
    // Five nodes give 5 * 4 / 2 = 10 unordered pairs, and each must be drawn at least once.
    ASSERT_EQ(counts.size(), 10u);
    double expected = draws / 10.0, chi2 = 0;
    for (auto& [dyad, count] : counts) chi2 += (count - expected) * (count - expected) / expected;
    EXPECT_LT(chi2, 27.9);  // 0.999 quantile of chi-square with 9 degrees of freedom
}

TEST(TStaticSocioNet, DegreeCountsTiesOfTheNode) {
    TStaticSocioNet net;
    net.SizeFor(4, 0);
    EXPECT_EQ(net.Degree(3), 0);
    // Toggle on an absent tie adds it, so node 3 ends with two ties.
    net.Adjacency.Toggle(1, 3);
    net.Adjacency.Toggle(3, 4);
    EXPECT_EQ(net.Degree(3), 2);
    EXPECT_EQ(net.Degree(1), 1);
    EXPECT_EQ(net.Degree(2), 0);
}

}  // namespace
}  // namespace vellamy

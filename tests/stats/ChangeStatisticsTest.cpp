// The single-toggle change statistics: the hand-worked edge cases, then every dyad of many
// networks against the literal definitions.
#include <gtest/gtest.h>

#include "net/TStaticSocioNet.h"
#include "stats/ChangeKernel.h"
#include "reference/LiteralStatistics.h"
#include "stats/NetworkShapes.h"

namespace vellamy {
namespace {

using testing::MakeNet;

TEST(StructuralChange, EmptyNetwork) {
    ChangeKernel kernel;
    auto net = MakeNet(5, {});
    kernel.ComputeStarChange(net, 2, 4, 4, 0);
    EXPECT_EQ(kernel.EdgeChange(net, 2, 4), 1);
    for (int k = 2; k <= 4; ++k) EXPECT_EQ(kernel.StarChange[k], 0);
    EXPECT_EQ(kernel.TriangleChange(net, 2, 4), 0);
    EXPECT_EQ(kernel.ThreePathChange(net, 2, 4), 0);
}

TEST(StructuralChange, HandDrawnNetworks) {
    ChangeKernel kernel;
    // i = 1 tied to 3, 4, 5; j = 2 isolated; dyad absent.
    auto fan = MakeNet(5, {{1, 3}, {1, 4}, {1, 5}});
    kernel.ComputeStarChange(fan, 1, 2, 4, 0);
    EXPECT_EQ(kernel.StarChange[2], 3);
    EXPECT_EQ(kernel.StarChange[3], 3);
    EXPECT_EQ(kernel.StarChange[4], 1);
    EXPECT_EQ(kernel.NestedStarChange.size(), 6u);
    EXPECT_EQ(kernel.NestedStarChange[2], 0.0);

    // Triangle 1-2-3 with the dyad {1, 2} present: one triangle and two 2-stars through it.
    auto triangle = MakeNet(3, {{1, 2}, {1, 3}, {2, 3}});
    kernel.ComputeStarChange(triangle, 1, 2, 2, 0);
    EXPECT_EQ(kernel.EdgeChange(triangle, 1, 2), -1);
    EXPECT_EQ(kernel.TriangleChange(triangle, 1, 2), -1);
    EXPECT_EQ(kernel.StarChange[2], -2);
    EXPECT_EQ(kernel.ThreePathChange(triangle, 1, 2), 0);

    // 3 - 1   2 - 4: adding {1, 2} makes the one 3-path 3, 1, 2, 4.
    auto twoTies = MakeNet(4, {{1, 3}, {2, 4}});
    EXPECT_EQ(kernel.ThreePathChange(twoTies, 1, 2), 1);
}

TEST(StructuralChange, RecountLeavesTheNetworkAndLowEntriesAlone) {
    ChangeKernel kernel;
    // The path 1-2-3-4: adding {1, 4} closes the 4-cycle and makes the three 3-paths
    // 2-3-4-1, 3-4-1-2 and 4-1-2-3 (each the cycle without one of its other ties).
    auto net = MakeNet(4, {{1, 2}, {2, 3}, {3, 4}});
    kernel.SizeFor(4, 0);
    kernel.PathChange.assign(5, 77);
    kernel.PolyChange.assign(5, 77);
    auto before = net.Adjacency;
    kernel.RecountPathPolyChange(net, 1, 4, 0, 4, 4);
    EXPECT_EQ(net.Adjacency, before);
    EXPECT_EQ(kernel.PathChange[3], 3);
    EXPECT_EQ(kernel.PathChange[4], 0);
    EXPECT_EQ(kernel.PolyChange[3], 0);
    EXPECT_EQ(kernel.PolyChange[4], 1);
    EXPECT_EQ(kernel.PathChange[2], 77) << "entries below 3 are not results";
}

// Every fast operation against the literal one, for every dyad of every network.
TEST(StructuralChange, EqualsTheLiteralDefinitionsOnEveryDyad) {
    ChangeKernel kernel;
    for (auto& [name, net] : testing::OracleNets(30)) {
        SCOPED_TRACE(name);
        reference::LiteralNet literal(net);
        const int n = net.NodeCount;
        for (int i = 1; i < n; ++i)
            for (int j = i + 1; j <= n; ++j) {
                SCOPED_TRACE(std::to_string(i) + " " + std::to_string(j));
                ASSERT_EQ(kernel.EdgeChange(net, i, j), literal.EdgeChange(i, j));
                kernel.ComputeStarChange(net, i, j, n, 0);
                auto stars = literal.StarChange(i, j, n);
                for (int k = 2; k <= n; ++k) ASSERT_EQ(kernel.StarChange[k], stars[k]) << "k " << k;
                const auto triangles = literal.TriangleChange(i, j);
                const auto threePaths = literal.ThreePathChange(i, j);
                ASSERT_EQ(kernel.TriangleChange(net, i, j), triangles);
                ASSERT_EQ(kernel.ThreePathChange(net, i, j), threePaths);
                if (n >= 3) {  // the recount agrees with the closed forms at size 3
                    kernel.RecountPathPolyChange(net, i, j, 2, 3, 3);
                    ASSERT_EQ(kernel.PathChange[3], threePaths);
                    ASSERT_EQ(kernel.PolyChange[3], triangles);
                }
                for (int r = 1; r <= net.AttributeCount; ++r) {
                    kernel.ComputeAttrDyadChange(net, i, j, r);
                    kernel.ComputeAttrTwoStarChange(net, i, j, r);
                    kernel.ComputeAttrTriangleChange(net, i, j, r);
                    ASSERT_EQ(kernel.AttrDyadChange[r], literal.AttrDyadChange(i, j, r));
                    ASSERT_EQ(kernel.AttrTwoStarChange[r], literal.AttrTwoStarChange(i, j, r));
                    ASSERT_EQ(kernel.AttrTriangleChange[r], literal.AttrTriangleChange(i, j, r));
                }
            }
    }
}

// The step's one-pass form fills the arrays the step reads exactly as the separate operations
// do, for models that ask for each part or leave it out, on lists short enough for the vector
// path and longer ones. Entry 0 of an attribute row belongs to no node; the fast sums read it
// past the degree, so a row whose entry 0 is 1 must give the same values.
TEST(StructuralChange, OnePassEqualsTheSeparateOperations) {
    struct Model {
        int star, path, poly, rows;
        std::uint8_t unusedEntry = 0;
    };
    const Model models[] = {{3, 3, 3, 2}, {3, 3, 3, 1}, {2, 0, 3, 1}, {0, 3, 0, 0},   {0, 0, 0, 2},
                            {4, 4, 0, 1}, {0, 0, 5, 2}, {3, 3, 3, 2, 1}, {2, 0, 3, 1, 1}};
    for (auto& [name, net] : testing::OracleNets(30)) {
        SCOPED_TRACE(name);
        ChangeKernel onePass, separate;
        const int n = net.NodeCount;
        for (const Model& m : models) {
            if (std::max({m.star, m.path, m.poly}) > n) continue;
            SCOPED_TRACE(std::to_string(m.star) + std::to_string(m.path) + std::to_string(m.poly) + std::to_string(m.rows));
            ModelTerms model;
            model.MaxStar = m.star, model.MaxPath = m.path, model.MaxPoly = m.poly, model.AttributeCount = m.rows;
            for (int r = 1; r <= m.rows; ++r) net.Attributes[r][0] = m.unusedEntry;
            for (int i = 1; i < n; ++i)
                for (int j = i + 1; j <= n; ++j) {
                    SCOPED_TRACE(std::to_string(i) + " " + std::to_string(j));
                    ASSERT_EQ(onePass.ComputeSingleToggleChanges(net, model, i, j), separate.EdgeChange(net, i, j));
                    separate.ComputeStarChange(net, i, j, m.star, 0);
                    for (int k = 2; k <= m.star; ++k) ASSERT_EQ(onePass.StarChange[k], separate.StarChange[k]) << k;
                    if (m.path > 3 || m.poly > 3) {
                        separate.RecountPathPolyChange(net, i, j, m.star, m.path, m.poly);
                        for (int k = 3; k <= std::max(m.path, m.poly); ++k) {
                            ASSERT_EQ(onePass.PathChange[k], separate.PathChange[k]) << k;
                            ASSERT_EQ(onePass.PolyChange[k], separate.PolyChange[k]) << k;
                        }
                    } else {
                        if (m.path == 3) {
                            ASSERT_EQ(onePass.PathChange[3], separate.ThreePathChange(net, i, j));
                        }
                        if (m.poly == 3) {
                            ASSERT_EQ(onePass.PolyChange[3], separate.TriangleChange(net, i, j));
                        }
                    }
                    for (int r = 1; r <= m.rows; ++r) {
                        separate.ComputeAttrDyadChange(net, i, j, r);
                        ASSERT_EQ(onePass.AttrDyadChange[r], separate.AttrDyadChange[r]);
                        if (m.star > 0) {
                            separate.ComputeAttrTwoStarChange(net, i, j, r);
                            ASSERT_EQ(onePass.AttrTwoStarChange[r], separate.AttrTwoStarChange[r]);
                        }
                        if (m.poly > 0) {
                            separate.ComputeAttrTriangleChange(net, i, j, r);
                            ASSERT_EQ(onePass.AttrTriangleChange[r], separate.AttrTriangleChange[r]);
                        }
                    }
                }
        }
    }
}

// The path and poly changes of every size against two literal full counts, on the small
// networks (the literal count stores every path).
TEST(StructuralChange, RecountEqualsTwoLiteralFullCounts) {
    ChangeKernel kernel;
    struct Limits {
        int star, path, poly;
    };
    for (auto& [name, net] : testing::OracleNets(0)) {
        SCOPED_TRACE(name);
        reference::LiteralNet literal(net);
        const int n = net.NodeCount;
        const auto before = net.Adjacency;
        for (Limits limits : {Limits{0, 4, 0}, Limits{0, 0, 5}, Limits{3, 4, 6}, Limits{6, 3, 4}, Limits{n, n, n}}) {
            limits = {std::min(limits.star, n), std::min(limits.path, n), std::min(limits.poly, n)};
            const int m = std::max({limits.star, limits.path, limits.poly});
            for (int i = 1; i < n; ++i)
                for (int j = i + 1; j <= n; ++j) {
                    std::vector<std::int64_t> paths, polys;
                    literal.RecountPathPolyChange(i, j, limits.star, limits.path, limits.poly, paths, polys);
                    kernel.RecountPathPolyChange(net, i, j, limits.star, limits.path, limits.poly);
                    for (int k = 3; k <= m; ++k) {
                        ASSERT_EQ(kernel.PathChange[k], paths[k]) << i << " " << j << " k " << k;
                        ASSERT_EQ(kernel.PolyChange[k], polys[k]) << i << " " << j << " k " << k;
                    }
                }
            ASSERT_EQ(net.Adjacency, before);
        }
    }
}

// The operations of one dyad share what they found while the ties stay the same: a change of
// any tie, elsewhere too, or of an attribute, or a copy or move of the ties, must show at once.
TEST(StructuralChange, SharedDyadResultsFollowEveryChange) {
    ChangeKernel kernel;
    auto net = MakeNet(6, {{1, 3}, {2, 3}, {3, 4}}, 1);
    auto expectLiteral = [&net, &kernel](const char* when) {
        SCOPED_TRACE(when);
        reference::LiteralNet literal(net);
        EXPECT_EQ(kernel.EdgeChange(net, 1, 2), literal.EdgeChange(1, 2));
        EXPECT_EQ(kernel.TriangleChange(net, 1, 2), literal.TriangleChange(1, 2));
        EXPECT_EQ(kernel.ThreePathChange(net, 1, 2), literal.ThreePathChange(1, 2));
        kernel.ComputeAttrTriangleChange(net, 1, 2, 1);
        kernel.ComputeAttrTwoStarChange(net, 1, 2, 1);
        EXPECT_EQ(kernel.AttrTriangleChange[1], literal.AttrTriangleChange(1, 2, 1));
        EXPECT_EQ(kernel.AttrTwoStarChange[1], literal.AttrTwoStarChange(1, 2, 1));
    };
    expectLiteral("start");
    net.Adjacency.AddTie(4, 5);  // a neighbour's degree only
    expectLiteral("tie away from the dyad");
    net.Adjacency.AddTie(1, 6);
    net.Adjacency.AddTie(2, 6);
    expectLiteral("new common neighbour");
    net.Adjacency.AddTie(1, 2);
    expectLiteral("dyad present");
    net.Attributes[1][6] = 1;
    expectLiteral("attribute changed");
    auto copy = net;
    copy.Adjacency.RemoveTie(2, 6);
    expectLiteral("copy changed, original not");
    net = std::move(copy);
    expectLiteral("changed copy moved in");
}

TEST(AttributeChange, HandDrawnNetworks) {
    ChangeKernel kernel;
    // Dyad absent, values 0 and 1: one mixed tie would be added.
    auto pair = MakeNet(2, {}, 1);
    pair.Attributes[1] = {0, 0, 1};
    kernel.ComputeAttrDyadChange(pair, 1, 2, 1);
    EXPECT_EQ(kernel.AttrDyadChange[1], (std::array<std::int64_t, 3>{0, 0, 1}));
    // Present, both 1: a both-1 tie would go.
    auto ones = MakeNet(2, {{1, 2}}, 1);
    ones.Attributes[1] = {0, 1, 1};
    kernel.ComputeAttrDyadChange(ones, 1, 2, 1);
    EXPECT_EQ(kernel.AttrDyadChange[1], (std::array<std::int64_t, 3>{0, -1, 0}));

    // i = 1 (value 1) tied to t = 3 (0); j = 2 (0) isolated: the two-star 3-1-2 has centre 1
    // and ends 0, 0: class 5.
    auto centre = MakeNet(3, {{1, 3}}, 1);
    centre.Attributes[1] = {0, 1, 0, 0};
    kernel.ComputeAttrTwoStarChange(centre, 1, 2, 1);
    EXPECT_EQ(kernel.AttrTwoStarChange[1], (std::array<std::int64_t, 8>{0, 0, 0, 0, 0, 1, 0, 0}));
    // j = 2 (0) tied to t = 3 (1); i = 1 (1): centre 0 with ends 1, 1: class 4.
    auto other = MakeNet(3, {{2, 3}}, 1);
    other.Attributes[1] = {0, 1, 0, 1};
    kernel.ComputeAttrTwoStarChange(other, 1, 2, 1);
    EXPECT_EQ(kernel.AttrTwoStarChange[1], (std::array<std::int64_t, 8>{0, 0, 0, 0, 1, 0, 0, 0}));

    // i = 1 (1), j = 2 (0) share t = 3 (1), dyad present: a triangle with two 1s would go.
    auto triangle = MakeNet(3, {{1, 2}, {1, 3}, {2, 3}}, 1);
    triangle.Attributes[1] = {0, 1, 0, 1};
    kernel.ComputeAttrTriangleChange(triangle, 1, 2, 1);
    EXPECT_EQ(kernel.AttrTriangleChange[1], (std::array<std::int64_t, 4>{0, 0, 0, -1}));
}

}  // namespace
}  // namespace vellamy

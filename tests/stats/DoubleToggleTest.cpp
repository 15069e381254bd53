// The double-toggle change statistics: hand-worked cases, then every pair of a present tie and
// an absent dyad against the literal definitions and against two single toggles in turn.
#include <gtest/gtest.h>

#include "net/TStaticSocioNet.h"
#include "reference/LiteralStatistics.h"
#include "stats/NetworkShapes.h"

namespace vellamy {
namespace {

using testing::MakeNet;

TEST(DoubleToggle, HandWorkedCases) {
    // P = {1, 2} present, Q = {1, 3} absent, no other tie: node 1 keeps its one tie.
    auto shared = MakeNet(3, {{1, 2}});
    EXPECT_EQ(shared.StarChangeDouble(1, 2, 1, 3, 2), 0);

    // P = {1, 2}, Q = {3, 4}, and 1-3, 2-3: triangle 1, 2, 3 is lost; 3, 4, 1 does not form
    // because {1, 4} is absent.
    auto disjoint = MakeNet(4, {{1, 2}, {1, 3}, {2, 3}});
    EXPECT_EQ(disjoint.TriangleChangeDouble(1, 2, 3, 4), -1);

    // Both dyads of the same class cancel.
    auto classes = MakeNet(4, {{1, 2}}, 1);
    classes.Attributes[1] = {0, 1, 0, 1, 0};
    classes.ComputeAttrDyadChangeDouble(1, 2, 3, 4, 1);
    EXPECT_EQ(classes.AttrDyadChangeDouble[1], (std::array<std::int64_t, 3>{0, 0, 0}));
}

struct Move {
    int a, b, c, d;
};

// Every (present, absent) pair for small networks, a seeded sample for larger ones.
std::vector<Move> Moves(const TStaticSocioNet& net, std::size_t limit) {
    std::vector<std::pair<int, int>> present, absent;
    for (int i = 1; i < net.NodeCount; ++i)
        for (int j = i + 1; j <= net.NodeCount; ++j) (net.Adjacency.Tie(i, j) ? present : absent).push_back({i, j});
    std::vector<Move> moves;
    for (auto [a, b] : present)
        for (auto [c, d] : absent) moves.push_back({a, b, c, d});
    Random().Seed(17);
    while (moves.size() > limit) {
        moves[Random().UniformInt(moves.size())] = moves.back();
        moves.pop_back();
    }
    return moves;
}

TEST(DoubleToggle, EqualsTheLiteralDefinitionsAndTwoSingleToggles) {
    for (auto& [name, net] : testing::OracleNets(20)) {
        SCOPED_TRACE(name);
        const int n = net.NodeCount;
        if (n < 3) continue;
        const bool small = n <= 8;
        net.MaxStar = std::min(3, n);
        net.MaxPath = std::min(small ? 5 : 4, n);
        net.MaxPoly = std::min(small ? 6 : 4, n);
        reference::LiteralNet literal(net);
        const auto before = net.Adjacency;
        for (auto [a, b, c, d] : Moves(net, small ? 60 : 150)) {
            SCOPED_TRACE(std::to_string(a) + "-" + std::to_string(b) + " to " + std::to_string(c) + "-" +
                         std::to_string(d));
            const auto triangles = net.TriangleChangeDouble(a, b, c, d);
            const auto threePaths = net.ThreePathChangeDouble(a, b, c, d);
            ASSERT_EQ(triangles, literal.TriangleChangeDouble(a, b, c, d));
            ASSERT_EQ(threePaths, literal.ThreePathChangeDouble(a, b, c, d));
            for (int k = 2; k <= n; ++k) ASSERT_EQ(net.StarChangeDouble(a, b, c, d, k), literal.StarChangeDouble(a, b, c, d, k));
            for (int r = 1; r <= net.AttributeCount; ++r) {
                net.ComputeAttrDyadChangeDouble(a, b, c, d, r);
                net.ComputeAttrTwoStarChangeDouble(a, b, c, d, r);
                net.ComputeAttrTriangleChangeDouble(a, b, c, d, r);
                ASSERT_EQ(net.AttrDyadChangeDouble[r], literal.AttrDyadChangeDouble(a, b, c, d, r));
                ASSERT_EQ(net.AttrTwoStarChangeDouble[r], literal.AttrTwoStarChangeDouble(a, b, c, d, r));
                ASSERT_EQ(net.AttrTriangleChangeDouble[r], literal.AttrTriangleChangeDouble(a, b, c, d, r));
            }
            net.RecountPathPolyChangeDouble(a, b, c, d);
            ASSERT_EQ(net.PathChangeDouble[3], threePaths);
            ASSERT_EQ(net.PolyChangeDouble[3], triangles);
            if (small) {
                std::vector<std::int64_t> paths, polys;
                literal.RecountPathPolyChangeDouble(a, b, c, d, paths, polys);
                for (int k = 3; k <= 6 && k <= n; ++k) {
                    ASSERT_EQ(net.PathChangeDouble[k], paths[k]) << k;
                    ASSERT_EQ(net.PolyChangeDouble[k], polys[k]) << k;
                }
            }
            ASSERT_EQ(net.Adjacency, before);

            // The single toggle of P on the network, then that of Q on the network without P.
            auto single = [&net, n](int i, int j) {
                net.ComputeStarChange(i, j, net.MaxStar, 0);
                net.RecountPathPolyChange(i, j, net.MaxStar, net.MaxPath, net.MaxPoly);
                std::vector<std::int64_t> values(net.StarChange.begin() + 2, net.StarChange.begin() + net.MaxStar + 1);
                for (int k = 3; k <= 6 && k <= n; ++k) {
                    values.push_back(net.PathChange[k]);
                    values.push_back(net.PolyChange[k]);
                }
                values.push_back(net.TriangleChange(i, j));
                values.push_back(net.ThreePathChange(i, j));
                for (int r = 1; r <= net.AttributeCount; ++r) {
                    net.ComputeAttrDyadChange(i, j, r);
                    net.ComputeAttrTwoStarChange(i, j, r);
                    net.ComputeAttrTriangleChange(i, j, r);
                    values.insert(values.end(), net.AttrDyadChange[r].begin(), net.AttrDyadChange[r].end());
                    values.insert(values.end(), net.AttrTwoStarChange[r].begin(), net.AttrTwoStarChange[r].end());
                    values.insert(values.end(), net.AttrTriangleChange[r].begin(), net.AttrTriangleChange[r].end());
                }
                return values;
            };
            std::vector<std::int64_t> sum = single(a, b);
            net.Adjacency.Toggle(a, b);
            auto second = single(c, d);
            net.Adjacency.Toggle(a, b);
            for (std::size_t v = 0; v < sum.size(); ++v) sum[v] += second[v];

            std::vector<std::int64_t> doubled;
            for (int k = 2; k <= net.MaxStar; ++k) doubled.push_back(net.StarChangeDouble(a, b, c, d, k));
            net.RecountPathPolyChangeDouble(a, b, c, d);
            for (int k = 3; k <= 6 && k <= n; ++k) {
                doubled.push_back(net.PathChangeDouble[k]);
                doubled.push_back(net.PolyChangeDouble[k]);
            }
            doubled.push_back(triangles);
            doubled.push_back(threePaths);
            for (int r = 1; r <= net.AttributeCount; ++r) {
                net.ComputeAttrDyadChangeDouble(a, b, c, d, r);
                net.ComputeAttrTwoStarChangeDouble(a, b, c, d, r);
                net.ComputeAttrTriangleChangeDouble(a, b, c, d, r);
                const auto& dyad = net.AttrDyadChangeDouble[r];
                const auto& twoStar = net.AttrTwoStarChangeDouble[r];
                const auto& triangle = net.AttrTriangleChangeDouble[r];
                doubled.insert(doubled.end(), dyad.begin(), dyad.end());
                doubled.insert(doubled.end(), twoStar.begin(), twoStar.end());
                doubled.insert(doubled.end(), triangle.begin(), triangle.end());
            }
            ASSERT_EQ(doubled, sum);
        }
    }
}

}  // namespace
}  // namespace vellamy

// The double-toggle change statistics, as the step computes them (the removal's pass on the
// network, the addition's on the network without the removed tie): hand-worked cases, then
// every pair of a present tie and an absent dyad against the literal definitions.
#include <gtest/gtest.h>

#include "net/TStaticSocioNet.h"
#include "reference/LiteralStatistics.h"
#include "stats/ChangeKernel.h"
#include "stats/NetworkShapes.h"

namespace vellamy {
namespace {

using testing::MakeNet;

ModelTerms Limits(int star, int path, int poly, int rows) {
    ModelTerms model;
    model.MaxStar = star, model.MaxPath = path, model.MaxPoly = poly, model.AttributeCount = rows;
    return model;
}

// The move of the present tie (a, b) to the absent dyad (c, d), as the step computes it; the
// network is left as it was.
void ComputeMove(ChangeKernel& kernel, TStaticSocioNet& net, const ModelTerms& model, int a, int b, int c, int d) {
    kernel.ComputeDoubleToggleRemoval(net, model, a, b);
    ASSERT_TRUE(net.Adjacency.HideTie(a, b));
    kernel.ComputeDoubleToggleAddition(net, model, c, d);
    net.Adjacency.RestoreTie(a, b);
}

TEST(DoubleToggle, HandWorkedCases) {
    ChangeKernel kernel;
    // P = {1, 2} present, Q = {1, 3} absent, no other tie: node 1 keeps its one tie.
    auto shared = MakeNet(3, {{1, 2}});
    ComputeMove(kernel, shared, Limits(2, 0, 0, 0), 1, 2, 1, 3);
    EXPECT_EQ(kernel.StarChangeDouble[2], 0);

    // P = {1, 2}, Q = {3, 4}, and 1-3, 2-3: triangle 1, 2, 3 is lost; 3, 4, 1 does not form
    // because {1, 4} is absent.
    auto disjoint = MakeNet(4, {{1, 2}, {1, 3}, {2, 3}});
    ComputeMove(kernel, disjoint, Limits(0, 0, 3, 0), 1, 2, 3, 4);
    EXPECT_EQ(kernel.PolyChangeDouble[3], -1);

    // Both dyads of the same class cancel.
    auto classes = MakeNet(4, {{1, 2}}, 1);
    classes.Attributes[1] = {0, 1, 0, 1, 0};
    ComputeMove(kernel, classes, Limits(0, 0, 0, 1), 1, 2, 3, 4);
    EXPECT_EQ(kernel.AttrDyadChangeDouble[1], (std::array<std::int64_t, 3>{0, 0, 0}));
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
    RandomGenerator rng(17);
    while (moves.size() > limit) {
        moves[rng.UniformInt(moves.size())] = moves.back();
        moves.pop_back();
    }
    return moves;
}

TEST(DoubleToggle, EqualsTheLiteralDefinitions) {
    for (auto& [name, net] : testing::OracleNets(20)) {
        SCOPED_TRACE(name);
        const int n = net.NodeCount;
        if (n < 3) continue;
        const bool small = n <= 8;
        // Closed forms at size 3, and the recount of larger sizes.
        for (const ModelTerms& model : {Limits(std::min(3, n), 3, 3, net.AttributeCount),
                                         Limits(std::min(3, n), std::min(small ? 5 : 4, n),
                                                std::min(small ? 6 : 4, n), net.AttributeCount)}) {
            SCOPED_TRACE("limits " + std::to_string(model.MaxPath) + " " + std::to_string(model.MaxPoly));
            reference::LiteralNet literal(net, {model.MaxStar, model.MaxPath, model.MaxPoly});
            const bool recount = model.MaxPath > 3 || model.MaxPoly > 3;
            if (recount && !small) continue;  // the literal recount stores every path
            const auto before = net.Adjacency;
            ChangeKernel kernel;
            for (auto [a, b, c, d] : Moves(net, small ? 60 : 150)) {
                SCOPED_TRACE(std::to_string(a) + "-" + std::to_string(b) + " to " + std::to_string(c) + "-" +
                             std::to_string(d));
                ComputeMove(kernel, net, model, a, b, c, d);
                for (int k = 2; k <= model.MaxStar; ++k)
                    ASSERT_EQ(kernel.StarChangeDouble[k], literal.StarChangeDouble(a, b, c, d, k)) << k;
                if (recount) {
                    std::vector<std::int64_t> paths, polys;
                    literal.RecountPathPolyChangeDouble(a, b, c, d, paths, polys);
                    for (int k = 3; k <= std::max(model.MaxPath, model.MaxPoly); ++k) {
                        ASSERT_EQ(kernel.PathChangeDouble[k], paths[k]) << k;
                        ASSERT_EQ(kernel.PolyChangeDouble[k], polys[k]) << k;
                    }
                } else {
                    ASSERT_EQ(kernel.PathChangeDouble[3], literal.ThreePathChangeDouble(a, b, c, d));
                    ASSERT_EQ(kernel.PolyChangeDouble[3], literal.TriangleChangeDouble(a, b, c, d));
                }
                for (int r = 1; r <= net.AttributeCount; ++r) {
                    ASSERT_EQ(kernel.AttrDyadChangeDouble[r], literal.AttrDyadChangeDouble(a, b, c, d, r));
                    ASSERT_EQ(kernel.AttrTwoStarChangeDouble[r], literal.AttrTwoStarChangeDouble(a, b, c, d, r));
                    ASSERT_EQ(kernel.AttrTriangleChangeDouble[r], literal.AttrTriangleChangeDouble(a, b, c, d, r));
                }
                ASSERT_EQ(net.Adjacency, before);
            }
        }
    }
}

}  // namespace
}  // namespace vellamy

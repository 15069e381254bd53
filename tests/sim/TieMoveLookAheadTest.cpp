// The look-ahead only reads: it must foresee the step's moves from the generator alone, leave
// the generator and the chain alone, and stay within the network whatever changed since it drew
// its moves.
#include "sim/TieMoveLookAhead.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "net/TStaticSocioNet.h"
#include "random/Random.h"
#include "sim/MetropolisSampler.h"
#include "support/ModelBuilder.h"

namespace vellamy {
namespace {

// The draws of one double-toggle move whose first dyad is empty, in the step's order (the first
// test holds the look-ahead to the real step, so this order is checked there).
void DrawMove(RandomGenerator& rng, const Adjacency& ties) {
    TStaticSocioNet::RandomDyad(rng, ties.NodeCount());
    rng.UniformInt(static_cast<std::uint64_t>(ties.TieCount()));
    rng.UniformReal();
}

// Random ties with the index on, and one hub whose list is longer than a short block.
Adjacency Network(NodeId n, int ties, std::uint64_t seed) {
    Adjacency net(n);
    RandomGenerator rng(seed);
    for (NodeId v = 2; v <= n / 2; ++v) net.AddTie(1, v);
    while (net.TieCount() < ties) {
        const auto [i, j] = TStaticSocioNet::RandomDyad(rng, n);
        net.AddTie(i, j);
    }
    net.EnableTieIndex();
    return net;
}

// Before every real step the look-ahead must have foreseen the move, unless the move before
// it began with a tie (then that move drew again and the moves ahead are drawn anew); it must
// never touch the generator. A change of the step's draws fails this.
TEST(TieMoveLookAhead, ForeseesTheRealStepsMovesWithoutTouchingTheGenerator) {
    const int n = 60;
    const ModelTerms model = testing::StructuralModel(n, 0, {0.1}, {}, {0.3}, 1);
    TStaticSocioNet net = testing::EmptyNetFor(n, model);
    net.Adjacency = Network(n, 150, 5);
    for (int v = 1; v <= n; v += 3) net.Attributes[1][v] = 1;
    MetropolisSampler sampler(model);
    sampler.FetchAheadNodeCount = INT_MAX;  // its own look-ahead stays out of this
    TieMoveLookAhead ahead;
    RandomGenerator rng(11);
    bool previousBeganWithATie = true;  // nothing drawn before the first move
    int foreseen = 0;
    for (int move = 0; move < 400; ++move) {
        RandomGenerator probe = rng;
        const auto [i, j] = net.PickRandomDyad(probe);
        const bool beginsWithATie = net.Adjacency.Tie(i, j);
        const RandomGenerator before = rng;
        const bool seen = ahead.Advance(net.Adjacency, net.Attributes[1].data(), rng);
        ASSERT_EQ(seen, !previousBeganWithATie) << "move " << move;
        ASSERT_TRUE(rng == before);
        foreseen += seen;
        sampler.DoubleToggleStep(net, rng);
        previousBeganWithATie = beginsWithATie;
    }
    EXPECT_GT(foreseen, 300);
}

// Moves drawn for one network, then shown another: fewer ties (stale slots), no tie index, fewer
// nodes (stale node numbers). The sanitizers catch any read outside the arrays.
TEST(TieMoveLookAhead, StaysWithinANetworkThatChangedUnderIt) {
    Adjacency ties = Network(400, 900, 6);
    const std::vector<std::uint8_t> row(401, 0);
    TieMoveLookAhead ahead;
    RandomGenerator rng(12);
    for (int move = 0; move < 10; ++move) {
        ahead.Advance(ties, row.data(), rng);
        DrawMove(rng, ties);
    }
    while (ties.TieCount() > 5) {
        const auto [i, j] = ties.TieAt(ties.TieCount() - 1);
        ties.RemoveTie(i, j);
    }
    for (int move = 0; move < 10; ++move) {
        EXPECT_TRUE(ahead.Advance(ties, row.data(), rng));  // same nodes, same draws
        DrawMove(rng, ties);
    }
    Adjacency unindexed(400);
    unindexed.AddTie(3, 4);
    for (int move = 0; move < 10; ++move) {
        ahead.Advance(unindexed, nullptr, rng);
        DrawMove(rng, unindexed);
    }
    const Adjacency small = Network(12, 20, 7);
    const std::vector<std::uint8_t> smallRow(13, 1);
    EXPECT_FALSE(ahead.Advance(small, smallRow.data(), rng));
    for (int move = 0; move < 10; ++move) {
        DrawMove(rng, small);
        EXPECT_TRUE(ahead.Advance(small, smallRow.data(), rng));
    }
}

// The chain of the full model is the same, step by step, with the look-ahead on every network
// and on none.
TEST(TieMoveLookAhead, LeavesTheDoubleToggleChainUnchanged) {
    const int n = 1500;
    ModelTerms model = testing::StructuralModel(n, -5.5, {-0.01, 0.001}, {-0.001}, {0.1}, 1);
    RandomGenerator values(3);
    std::vector<int> attribute(n);
    for (int& value : attribute) value = static_cast<int>(values.UniformInt(2));
    model.AttrDyadParams[1] = {0, -0.2, 0.1};
    model.AttrTwoStarParams[1] = {0, 0.01, -0.01, 0.01, -0.01, 0.01};
    model.AttrTriangleParams[1] = {0, 0.05, -0.05, 0.05};

    auto run = [&](std::int32_t fetchAheadNodeCount) {
        TStaticSocioNet net = testing::EmptyNetFor(n, model, attribute);
        MetropolisSampler sampler(model);
        sampler.FetchAheadNodeCount = fetchAheadNodeCount;
        RandomGenerator rng(77);
        for (NodeId v = 2; v <= 40; ++v) net.Adjacency.AddTie(1, v);  // a hub with a long list
        while (net.Adjacency.TieCount() < 2 * n) {
            const auto [i, j] = net.PickRandomDyad(rng);
            net.Adjacency.AddTie(i, j);
        }
        std::vector<std::int64_t> trajectory;
        for (int step = 0; step < 20000; ++step) {
            sampler.DoubleToggleStep(net, rng);
            trajectory.push_back((static_cast<std::int64_t>(sampler.DyadI) * (n + 1) + sampler.DyadJ) * 2 +
                                 sampler.Toggled);
        }
        return std::make_pair(trajectory, net.Adjacency);
    };
    const auto [fetched, fetchedTies] = run(0);
    const auto [plain, plainTies] = run(INT_MAX);
    EXPECT_EQ(fetched, plain);
    EXPECT_TRUE(fetchedTies == plainTies);
}

// Where the look-ahead is on by default: the chain of a million moves at 100 000 nodes ends in
// the same tie list, slot by slot, with it and without it.
TEST(TieMoveLookAhead, LeavesALargeChainUnchanged) {
    const int n = 100000;
    const ModelTerms model = testing::StructuralModel(n, 0, {-0.01}, {}, {0.1});
    ASSERT_GE(n, MetropolisSampler{}.FetchAheadNodeCount);
    auto run = [&](bool fetchAhead) {
        TStaticSocioNet net = testing::EmptyNetFor(n, model);
        RandomGenerator rng(2027);
        while (net.Adjacency.TieCount() < 2 * n) {
            const auto [i, j] = net.PickRandomDyad(rng);
            net.Adjacency.AddTie(i, j);
        }
        MetropolisSampler sampler(model);
        if (!fetchAhead) sampler.FetchAheadNodeCount = INT_MAX;
        for (int step = 0; step < 1000000; ++step) sampler.DoubleToggleStep(net, rng);
        std::vector<std::pair<NodeId, NodeId>> list;
        for (std::int64_t s = 0; s < net.Adjacency.TieCount(); ++s) list.push_back(net.Adjacency.TieAt(s));
        return list;
    };
    const auto fetched = run(true);
    EXPECT_EQ(fetched.size(), 2u * n);
    EXPECT_TRUE(fetched == run(false));
}

}  // namespace
}  // namespace vellamy

#include "net/Adjacency.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <utility>

#include "random/Random.h"

namespace vellamy {
namespace {

TEST(Adjacency, TogglesKeepTieTestDegreesAndOrder) {
    Adjacency net(5);
    EXPECT_EQ(net.NodeCount(), 5);
    net.Toggle(4, 2);
    net.Toggle(1, 5);
    net.Toggle(2, 1);
    EXPECT_TRUE(net.Tie(2, 4));
    EXPECT_TRUE(net.Tie(4, 2));
    EXPECT_FALSE(net.Tie(3, 4));
    EXPECT_FALSE(net.Tie(2, 2));
    EXPECT_EQ(net.Cell(2, 4), 1);
    EXPECT_EQ(net.Degree(2), 2);
    EXPECT_EQ(net.Degree(3), 0);
    EXPECT_EQ(net.TieCount(), 3);
    std::vector<std::pair<int, int>> ties;
    net.ForEachTie([&](NodeId i, NodeId j) { ties.emplace_back(i, j); });
    EXPECT_EQ(ties, (std::vector<std::pair<int, int>>{{1, 2}, {1, 5}, {2, 4}}));
    net.Toggle(2, 4);
    EXPECT_FALSE(net.Tie(4, 2));
    EXPECT_EQ(net.TieCount(), 2);
    EXPECT_FALSE(net.AddTie(1, 2));
    EXPECT_FALSE(net.AddTie(3, 3));
    EXPECT_FALSE(net.RemoveTie(3, 4));
}

// Against a set of dyads, on random toggles, including high-degree nodes (blocks that move as
// they grow, bisection), with the tie index switched on halfway.
TEST(Adjacency, MatchesADyadSetUnderRandomToggles) {
    RandomGenerator rng(11);
    const NodeId n = 40;
    Adjacency net(n);
    std::set<std::pair<NodeId, NodeId>> reference;
    for (int step = 0; step < 20000; ++step) {
        NodeId a = static_cast<NodeId>(rng.UniformInt(n)) + 1;
        NodeId b = step % 3 == 0 ? 1 : static_cast<NodeId>(rng.UniformInt(n)) + 1;
        if (step == 10000) net.EnableTieIndex();
        if (a == b) continue;
        net.Toggle(a, b);
        // Short lists are read whole: their entries past the degree must stay 0.
        for (NodeId v : {a, b}) {
            const auto list = net.Neighbours(v);
            for (std::size_t k = list.size(); k < Adjacency::kReadAhead; ++k) ASSERT_EQ(list.data()[k], 0) << step;
        }
        auto key = std::minmax(a, b);
        if (!reference.erase(key)) reference.insert(key);
    }
    EXPECT_EQ(net.TieCount(), static_cast<std::int64_t>(reference.size()));
    for (NodeId a = 1; a <= n; ++a) {
        int degree = 0;
        for (NodeId b = 1; b <= n; ++b) {
            bool expected = a != b && reference.count(std::minmax(a, b));
            ASSERT_EQ(net.Tie(a, b), expected) << a << " " << b;
            degree += expected;
        }
        EXPECT_EQ(net.Degree(a), degree);
    }
    EXPECT_GT(net.Degree(1), 16);
    std::set<std::pair<NodeId, NodeId>> indexed;
    for (std::int64_t s = 0; s < net.TieCount(); ++s) indexed.insert(net.TieAt(s));
    EXPECT_EQ(indexed, reference);
}

}  // namespace
}  // namespace vellamy

namespace vellamy {
namespace {

// The tie index draws the double toggle's partner: every slot holds one present tie, and a
// tie hidden for a computation comes back in its own slot.
TEST(Adjacency, TieIndexFollowsChangesAndHiddenTies) {
    Adjacency net(6);
    net.AddTie(1, 2);
    net.AddTie(5, 3);
    net.EnableTieIndex();
    net.AddTie(4, 6);
    net.RemoveTie(1, 2);
    net.AddTie(2, 6);
    auto slots = [&net] {
        std::vector<std::pair<NodeId, NodeId>> ties;
        for (std::int64_t s = 0; s < net.TieCount(); ++s) ties.push_back(net.TieAt(s));
        return ties;
    };
    const auto before = slots();
    std::set<std::pair<NodeId, NodeId>> present(before.begin(), before.end());
    EXPECT_EQ(present, (std::set<std::pair<NodeId, NodeId>>{{3, 5}, {4, 6}, {2, 6}}));
    EXPECT_TRUE(net.HideTie(6, 4));
    EXPECT_FALSE(net.Tie(4, 6));
    net.RestoreTie(4, 6);
    EXPECT_EQ(slots(), before);
    EXPECT_FALSE(net.HideTie(1, 2));

    // A replaced tie leaves its slot to the new one; removals after it find the right slots.
    EXPECT_TRUE(net.HideTie(3, 5));
    EXPECT_TRUE(net.ReplaceHiddenTie(5, 1));
    EXPECT_FALSE(net.Tie(3, 5));
    EXPECT_TRUE(net.Tie(1, 5));
    EXPECT_EQ(net.TieCount(), 3);
    present = {{1, 5}, {4, 6}, {2, 6}};
    auto now = slots();
    EXPECT_EQ((std::set<std::pair<NodeId, NodeId>>(now.begin(), now.end())), present);
    EXPECT_TRUE(net.RemoveTie(1, 5));
    EXPECT_TRUE(net.RemoveTie(6, 4));
    now = slots();
    EXPECT_EQ(now, (std::vector<std::pair<NodeId, NodeId>>{{2, 6}}));
    EXPECT_TRUE(net.HideTie(2, 6));
    EXPECT_FALSE(net.ReplaceHiddenTie(3, 3));
    EXPECT_EQ(net.TieCount(), 0);
    EXPECT_TRUE(slots().empty());
}

// A network whose arrays pass 2 MB (they then sit on 2 MB boundaries for huge pages): copies,
// moves, growth past its first blocks and the tie index keep its ties as on a small one.
TEST(Adjacency, LargeNetworkKeepsItsTiesThroughCopiesGrowthAndTheIndex) {
    constexpr NodeId kNodes = 600'000;  // 2.4 MB of degrees
    Adjacency net(kNodes);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(net.Neighbours(0).data()) % (std::uintptr_t{2} << 20), 0u);
    std::set<std::pair<NodeId, NodeId>> expected;
    RandomGenerator rng(5);
    for (int t = 0; t < 20000; ++t) {
        // a hub (node 1) that outgrows several blocks, and ties at random
        const auto a = t % 3 == 0 ? NodeId{1} : static_cast<NodeId>(rng.UniformInt(kNodes)) + 1;
        const auto b = static_cast<NodeId>(rng.UniformInt(kNodes)) + 1;
        if (a == b) continue;
        net.Toggle(a, b);
        const std::pair<NodeId, NodeId> dyad{std::min(a, b), std::max(a, b)};
        if (!expected.erase(dyad)) expected.insert(dyad);
    }
    Adjacency copy = net;
    copy.EnableTieIndex();
    Adjacency moved = std::move(copy);
    EXPECT_EQ(moved, net);
    std::set<std::pair<NodeId, NodeId>> indexed;
    for (std::int64_t s = 0; s < moved.TieCount(); ++s) indexed.insert(moved.TieAt(s));
    EXPECT_EQ(indexed, expected);
    std::set<std::pair<NodeId, NodeId>> listed;
    net.ForEachTie([&](NodeId i, NodeId j) { listed.emplace(i, j); });
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(net.Degree(1), static_cast<NodeId>(std::count_if(expected.begin(), expected.end(),
                                                               [](const auto& d) { return d.first == 1; })));
}

// RandomTie against the set of ties it draws from: every tie about equally often, none else,
// with blocks left behind by a hub's growth, after a Clear, and with the tie index's slots
// beside the entries.
TEST(Adjacency, RandomTieDrawsEveryTieUniformly) {
    Adjacency net(40);
    RandomGenerator rng(11);
    for (NodeId v = 2; v <= 30; ++v) net.AddTie(1, v);  // node 1's block grows twice
    for (int t = 0; t < 60; ++t) {
        const auto a = static_cast<NodeId>(rng.UniformInt(40)) + 1, b = static_cast<NodeId>(rng.UniformInt(40)) + 1;
        if (a != b) net.Toggle(a, b);
    }
    for (const bool indexed : {false, true}) {
        SCOPED_TRACE(indexed ? "with the tie index" : "without the tie index");
        if (indexed) net.EnableTieIndex();
        std::map<std::pair<NodeId, NodeId>, int> drawn;
        net.ForEachTie([&](NodeId i, NodeId j) { drawn[{i, j}] = 0; });
        const auto ties = static_cast<int>(drawn.size());
        constexpr int kPerTie = 2000;
        for (int d = 0; d < ties * kPerTie; ++d) {
            const auto tie = net.RandomTie(rng);
            ASSERT_TRUE(drawn.count(tie)) << tie.first << "-" << tie.second;
            ++drawn[tie];
        }
        // Each count is binomial(ties * 2000, 1 / ties): sd about 45; 6 sd over all ties.
        for (const auto& [tie, count] : drawn) EXPECT_NEAR(count, kPerTie, 270) << tie.first << "-" << tie.second;
    }
    net.Clear();
    net.AddTie(7, 3);
    EXPECT_EQ(net.RandomTie(rng), (std::pair<NodeId, NodeId>{3, 7}));
}

}  // namespace
}  // namespace vellamy

/*
 * Tests InfectionNet::SpreadInfection, which builds an infection chain. The chain records the
 * order of infection, each node's infection time and infector, and each node's list of infectees.
 * It is compared with reference::LiteralInfection on the same seed, including the number of random
 * draws. It is also checked against two probability laws on tiny networks, and against fixed
 * outcomes at rate 1000, where any usable tie almost surely transmits. ExpectConsistentChain
 * checks the chain's structure without any reference.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "infect/InfectFixture.h"
#include "reference/LiteralInfection.h"
#include "progress/Progress.h"

namespace vellamy {
namespace {

using testing::InfectSettings;

class InfectSpread : public ::testing::Test {
protected:
    InfectionNet& Load(const InfectSettings& s, const std::string& cnet) {
        net_ = testing::WriteInputs(folder_, s, cnet);
        net_.ReadInfectionParams();
        net_.LoadNetFile();
        return net_;
    }
    // Loads the inputs and spreads once with the caller's generator, leaving the chain in net_.
    InfectionNet& Run(const InfectSettings& s, const std::string& cnet, RandomGenerator& rng) {
        Load(s, cnet);
        net_.SpreadInfection(rng, progress_);
        return net_;
    }
    // The chain's invariants: order, infectors earlier, times non-decreasing, lists complete.
    void ExpectConsistentChain(const InfectionNet& net) {
        // The arrays have NodeCount + 1 entries because nodes are numbered from 1. A position of 0
        // means the node has not yet been seen in the order.
        std::vector<int> seen(net.NodeCount + 1, 0), position(net.NodeCount + 1, 0);
        std::int64_t listed = 0;
        for (int p = 1; p <= net.InfectedCount; ++p) {
            const int v = net.InfectionOrder[p];
            position[v] = p;
            EXPECT_EQ(net.Infected[v], 1);
            if (p > 1) {
                EXPECT_GE(net.InfTime[v], net.InfTime[net.InfectionOrder[p - 1]]);
                // position is filled while walking the order, so an infector has a non-zero
                // position only if it came earlier.
                EXPECT_LT(position[net.Infector[v]], p);
                EXPECT_GT(position[net.Infector[v]], 0);
            }
            for (int q = 0; q < net.InfecteeCount[v]; ++q) ++seen[net.InfecteesBegin(v)[q]], ++listed;
        }
        // Every infected node except the first must sit in some infectee list, and no node may be
        // listed twice.
        EXPECT_EQ(listed, net.InfectedCount - 1);
        for (int v = 1; v <= net.NodeCount; ++v) EXPECT_LE(seen[v], 1);
    }
    testing::TempFolder folder_;
    InfectionNet net_;
    Progress progress_;
};

// With the same seed the indexed spread and the full rescans give the same chain; the files
// include [0, 0] periods, in which unlisted dyads count as ties and a wait is drawn.
TEST_F(InfectSpread, GivesTheSameChainAsThePlainScan) {
    struct Case {
        int nodes, periods;
        double density;
        bool zeroPeriods;
        std::string rate;
        int index;
    };
    const std::vector<Case> cases = {{12, 10, 0.5, false, "0.8", 0},
                                     {30, 60, 0.15, true, "0.4", 5},
                                     {40, 25, 0.3, true, "3", 40},
                                     {25, 80, 0.2, false, "0.05", 2}};
    for (const Case& c : cases) {
        int largest = 0;  // the cases must grow real chains
        for (std::uint64_t seed = 1; seed <= 5; ++seed) {
            // The trace joins the node count and the seed; for example, 3005 means 30 nodes and
            // seed 5.
            SCOPED_TRACE(c.nodes * 100 + seed);
            Load({.Nodes = c.nodes, .Rate = c.rate, .IndexCase = c.index},
                 testing::RandomCNetText(c.nodes, c.periods, c.density, seed, c.zeroPeriods));
            reference::LiteralInfection literal(net_);
            RandomGenerator literalRng(seed), rng(seed);
            literal.SpreadInfection(literalRng);
            net_.SpreadInfection(rng, progress_);
            EXPECT_EQ(rng, literalRng);  // the same number of draws
            EXPECT_EQ(net_.InfectionOrder, literal.InfectionOrder);
            EXPECT_EQ(net_.InfTime, literal.InfTime);
            EXPECT_EQ(net_.Infector, literal.Infector);
            EXPECT_EQ(net_.SIPairCount, literal.SIPairCount);
            ExpectConsistentChain(net_);
            largest = std::max(largest, net_.InfectedCount);
        }
        // For example, some seed of the 40-node case must infect at least 13 nodes, so the
        // comparisons above ran on real chains.
        EXPECT_GE(largest, c.nodes / 3);
    }
}

// Two nodes joined over one period [0, t]: node 2 is infected with probability 1 - exp(-rate t).
TEST_F(InfectSpread, InfectsAcrossOneTieWithTheExponentialLaw) {
    const double t = 1.5, rate = 0.6;
    Load({.Nodes = 2, .Rate = "0.6"}, testing::CNetText({0, t}, {{1, 2, 0, t}}));
    RandomGenerator rng(11);
    const int runs = 4000;
    int infected = 0;
    for (int k = 0; k < runs; ++k) {
        net_.SpreadInfection(rng, progress_);
        infected += net_.InfectedCount == 2;
        if (net_.InfectedCount == 2) {
            ASSERT_LT(net_.InfTime[2], t);
            EXPECT_EQ(net_.Infector[2], 1);
        }
    }
    // p = 1 − e^(−0.9) ≈ 0.593. The tolerance of 3.5 standard errors over 4000 runs is about
    // 0.027.
    const double p = 1 - std::exp(-rate * t);
    EXPECT_NEAR(static_cast<double>(infected) / runs, p, 3.5 * std::sqrt(p * (1 - p) / runs));
}

// A node with k infected neighbours is infected next with a chance proportional to k.
TEST_F(InfectSpread, ChoosesTheTransmittingPairUniformly) {
    // 1 and 2 infected first (2 almost surely within [0, 0.01] at the high rate), then in
    // [1, 2] node 3 has both as neighbours and node 4 only node 1.
    Load({.Nodes = 4, .Rate = "1000"},
         testing::CNetText({0, 0.01, 1, 2}, {{1, 2, 0, 0.01}, {1, 3, 1, 2}, {2, 3, 1, 2}, {1, 4, 1, 2}}));
    RandomGenerator rng(5);
    const int runs = 3000;
    int threeFirst = 0, counted = 0;
    for (int k = 0; k < runs; ++k) {
        net_.SpreadInfection(rng, progress_);
        // Only runs where node 2 came second and a third node followed are counted. The assertion
        // below requires this of over 90% of the runs.
        if (net_.InfectedCount < 3 || net_.InfectionOrder[2] != 2) continue;
        ++counted;
        threeFirst += net_.InfectionOrder[3] == 3;
    }
    ASSERT_GT(counted, runs * 9 / 10);
    // Of the three infected-susceptible pairs (1,3), (2,3) and (1,4), two lead to node 3. Node 3
    // should therefore come third in 2/3 of the counted runs, with standard error sqrt(2/9 /
    // counted).
    EXPECT_NEAR(static_cast<double>(threeFirst) / counted, 2.0 / 3, 3.5 * std::sqrt(2.0 / 9 / counted));
}

TEST_F(InfectSpread, EdgeCasesOfTheNetworkAndTheIndexCase) {
    struct Case {
        std::string name, cnet;
        int index;
        std::vector<std::int32_t> order;  // from position 1
    };
    const std::vector<Case> cases = {
        {"no period", testing::CNetText({0}, {{1, 2, 0, 0}}), 0, {1}},
        {"index case isolated", testing::CNetText({0, 5}, {{2, 3, 0, 5}}), 0, {1}},
        {"index case chosen", testing::CNetText({0, 5}, {{2, 3, 0, 5}}), 3, {3, 2}},
        {"tie starts after the period start", testing::CNetText({0, 5}, {{1, 2, 0.5, 5}}), 0, {1}},
        {"tie ends before the period end", testing::CNetText({0, 5}, {{1, 2, 0, 4.99}}), 0, {1}},
        {"unlisted dyads only in [0, 0]", testing::CNetText({0, 0, 5}, {}), 0, {1}},
        {"the whole chain within one period", testing::CNetText({0, 5}, {{1, 2, 0, 5}, {2, 3, 0, 5}}), 0, {1, 2, 3}},
    };
    // Orders start at position 1, since InfectionOrder[0] is not part of the chain. At rate 1000,
    // the cases that infect only node 1 require that a tie starting after or ending before its
    // period's bounds transmits nothing there. They also require that a [0, 0] period gives no
    // time to infect, even though it counts unlisted dyads as ties.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RandomGenerator rng(3);
        Run({.Nodes = 3, .Rate = "1000", .IndexCase = c.index}, c.cnet, rng);
        EXPECT_EQ(std::vector<std::int32_t>(net_.InfectionOrder.begin() + 1, net_.InfectionOrder.end()), c.order);
        // The first node in the order is infected at time 0 and has infector 0.
        EXPECT_EQ(net_.InfTime[c.order[0]], 0.0);
        EXPECT_EQ(net_.Infector[c.order[0]], 0);
    }
    RandomGenerator rng(3);
    // At rate 0 only the index case is infected, even over a tie that covers the whole period.
    Run({.Nodes = 3, .Rate = "0"}, testing::CNetText({0, 5}, {{1, 2, 0, 5}}), rng);
    EXPECT_EQ(net_.InfectedCount, 1);
}

}  // namespace
}  // namespace vellamy

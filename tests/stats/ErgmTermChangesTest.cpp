// The change statistic of every degree, shared-partner and attribute-mix term against the
// difference of two full counts, on every dyad of a few networks, tied and not; and of every
// tie move (the double toggle) on them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "io/Errors.h"
#include "random/Random.h"
#include "stats/ErgmTermTable.h"
#include "stats/NetworkShapes.h"
#include "stats/ReferenceNetworks.h"

namespace vellamy {
namespace {

std::vector<testing::NamedNet> ChangeTestNets() {
    auto nets = testing::OracleNets(20);
    // Hubs and many shared partners: a dense 12-node network and r30 (ergm's random network).
    nets.push_back({"dense n=12", testing::RandomNet(12, 0.7, 2, 1212)});
    nets.push_back({"r30", testing::ReferenceNetwork("r30")});
    return nets;
}

TEST(ErgmTermChanges, EqualTheDifferenceOfTwoCounts) {
    const auto nets = ChangeTestNets();
    for (const std::string& name : testing::NewTermNames()) {
        const auto term = testing::ErgmTermNamed(name);
        for (const auto& [netName, net] : nets) {
            if (name.find("att2") != std::string::npos && net.AttributeCount < 2) continue;
            const SharedPartnerCache partners(net), tiePartners(net, PartnerScope::Ties);
            // The edgewise terms read ties' counts alone: the cache of ties serves them too.
            const bool edgewise = name.starts_with("gwesp") || name.starts_with("esp");
            const double before = term.Count(net);
            for (NodeId i = 1; i < net.NodeCount; ++i)
                for (NodeId j = i + 1; j <= net.NodeCount; ++j) {
                    TStaticSocioNet toggled = net;
                    toggled.Adjacency.Toggle(i, j);
                    const double expected = term.Count(toggled) - before;
                    // Either order of the dyad's nodes.
                    for (auto [a, b] : {std::pair{i, j}, std::pair{j, i}}) {
                        const double change = term.Change(net, partners, a, b);
                        ASSERT_NEAR(change, expected, 1e-11 * std::max(1.0, std::abs(before)))
                            << name << " on " << netName << " at " << a << "-" << b;
                        if (edgewise) {
                            ASSERT_EQ(term.Change(net, tiePartners, a, b), change);
                        }
                    }
                }
        }
    }
}

// Tie moves: every tie to every empty dyad on the small networks, and on the larger ones a
// seeded sample of which half share a node with the tie (where the two toggles see each other).
std::vector<std::array<NodeId, 4>> TieMoves(const TStaticSocioNet& net, RandomGenerator& rng) {
    std::vector<std::pair<NodeId, NodeId>> ties, empty;
    for (NodeId i = 1; i < net.NodeCount; ++i)
        for (NodeId j = i + 1; j <= net.NodeCount; ++j) (net.Adjacency.Tie(i, j) ? ties : empty).push_back({i, j});
    std::vector<std::array<NodeId, 4>> moves;
    if (ties.empty() || empty.empty()) return moves;
    if (ties.size() * empty.size() <= 2000) {
        for (auto [a, b] : ties)
            for (auto [c, d] : empty) moves.push_back({a, b, c, d});
        return moves;
    }
    while (moves.size() < 600) {
        const auto [a, b] = ties[rng.UniformInt(ties.size())];
        auto [c, d] = empty[rng.UniformInt(empty.size())];
        if (moves.size() % 2 == 0) {
            const NodeId shared = rng.UniformInt(2) == 0 ? a : b;
            c = shared;
            if (c == d || net.Adjacency.Tie(c, d)) continue;
        }
        moves.push_back({a, b, c, d});
    }
    return moves;
}

TEST(ErgmTermChanges, TieMovesEqualTheDifferenceOfTwoCounts) {
    const auto nets = ChangeTestNets();
    RandomGenerator rng(3232);
    for (const auto& [netName, net] : nets) {
        const SharedPartnerCache partners(net), tiePartners(net, PartnerScope::Ties);
        const auto moves = TieMoves(net, rng);
        std::vector<TStaticSocioNet> after;
        for (const auto& [a, b, c, d] : moves) {
            after.push_back(net);
            after.back().Adjacency.RemoveTie(a, b);
            after.back().Adjacency.AddTie(c, d);
        }
        for (const std::string& name : testing::NewTermNames()) {
            if (name.find("att2") != std::string::npos && net.AttributeCount < 2) continue;
            const auto term = testing::ErgmTermNamed(name);
            const bool edgewise = name.starts_with("gwesp") || name.starts_with("esp");
            const double before = term.Count(net);
            for (std::size_t m = 0; m < moves.size(); ++m) {
                const auto& [a, b, c, d] = moves[m];
                const double change = term.MoveChange(net, partners, a, b, c, d);
                ASSERT_NEAR(change, term.Count(after[m]) - before, 1e-11 * std::max(1.0, std::abs(before)))
                    << name << " on " << netName << ": " << a << "-" << b << " to " << c << "-" << d;
                if (edgewise) {
                    ASSERT_EQ(term.MoveChange(net, tiePartners, a, b, c, d), change);
                }
            }
        }
    }
}

// The dyadwise terms need every dyad's counts: a cache of ties is a fault of the caller.
TEST(ErgmTermChanges, DyadwiseTermsRefuseACacheOfTies) {
    const TStaticSocioNet net = testing::RandomNet(10, 0.4, 0, 10);
    const SharedPartnerCache tiePartners(net, PartnerScope::Ties);
    const auto weights = GeometricWeights::FromDecay(0.5, 10);
    EXPECT_THROW(GwdspChange(net, tiePartners, weights, 1, 2), InternalError);
    EXPECT_THROW(DspChange(net, tiePartners, 1, 1, 2), InternalError);
    EXPECT_THROW(CountSharedPartners(net, tiePartners), InternalError);
}

}  // namespace
}  // namespace vellamy

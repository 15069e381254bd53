// The change statistic of every degree, shared-partner and attribute-mix term against the
// difference of two full counts, on every dyad of a few networks, tied and not.
#include <gtest/gtest.h>

#include <cmath>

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
            const SharedPartnerCache partners(net);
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
                    }
                }
        }
    }
}

}  // namespace
}  // namespace vellamy

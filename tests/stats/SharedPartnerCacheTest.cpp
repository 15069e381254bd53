// The shared-partner cache's table: counts built from a network equal the plain scan, and a long
// seeded run of +1 and -1 on many dyads, through growth, wrap-around and deletions by backward
// shift, keeps every count a map keeps.
#include <gtest/gtest.h>

#include <map>

#include "io/Errors.h"
#include "random/Random.h"
#include "reference/LiteralTerms.h"
#include "stats/NetworkShapes.h"
#include "stats/SharedPartnerCache.h"

namespace vellamy {
namespace {

TEST(SharedPartnerCache, CountsEveryDyadsOrTiesSharedPartners) {
    for (const auto& [name, net] : testing::OracleNets(20))
        for (const PartnerScope scope : {PartnerScope::Dyads, PartnerScope::Ties}) {
        SCOPED_TRACE(name + (scope == PartnerScope::Ties ? ", ties" : ", dyads"));
        const SharedPartnerCache partners(net, scope);
        const reference::LiteralNet literal(net);
        auto counted = [&](NodeId a, NodeId b) {
            return scope == PartnerScope::Dyads || literal.Tie(a, b) ? reference::LiteralSharedPartners(literal, a, b) : 0;
        };
        std::int64_t withPartners = 0;
        for (NodeId a = 1; a <= net.NodeCount; ++a)
            for (NodeId b = 1; b <= net.NodeCount; ++b) {
                if (a == b) continue;
                const int expected = counted(a, b);
                ASSERT_EQ(partners.Of(a, b), expected) << a << "-" << b;
                withPartners += a < b && expected > 0;
            }
        EXPECT_EQ(partners.DyadCount(), withPartners);
        std::int64_t listed = 0;
        partners.ForEach([&](NodeId a, NodeId b, std::int32_t count) {
            EXPECT_LT(a, b);
            EXPECT_EQ(count, counted(a, b));
            ++listed;
        });
        EXPECT_EQ(listed, withPartners);
    }
}

TEST(SharedPartnerCache, KeepsWhatAMapKeeps) {
    SharedPartnerCache partners;
    std::map<std::pair<NodeId, NodeId>, std::int32_t> expected;
    RandomGenerator rng(3232);
    // Few nodes, so that dyads come back after their deletion and runs of the table collide.
    const NodeId n = 120;
    for (int step = 0; step < 200'000; ++step) {
        NodeId a = static_cast<NodeId>(rng.UniformInt(n)) + 1, b = static_cast<NodeId>(rng.UniformInt(n)) + 1;
        if (a == b) continue;
        const auto key = std::minmax(a, b);
        std::int32_t& count = expected[key];
        // Up more often early, so the table fills; later as often down as up.
        const bool up = count == 0 || rng.UniformInt(step < 100'000 ? 3 : 2) != 0;
        ASSERT_EQ(partners.Shift(a, b, up ? 1 : -1), count) << step;
        count += up ? 1 : -1;
        if (count == 0) expected.erase(key);
        if (step % 20'000 == 0) {
            ASSERT_EQ(partners.DyadCount(), static_cast<std::int64_t>(expected.size()));
            for (NodeId u = 1; u <= n; ++u)
                for (NodeId v = u + 1; v <= n; ++v) {
                    const auto at = expected.find({u, v});
                    ASSERT_EQ(partners.Of(v, u), at == expected.end() ? 0 : at->second) << step << ": " << u << "-" << v;
                }
        }
    }
    // A count below 0 is a fault of the caller's bookkeeping, not a state to keep.
    NodeId u = 1, v = 2;
    while (expected.count({u, v})) ++v;
    EXPECT_THROW(partners.Shift(u, v, -1), InternalError);
    EXPECT_EQ(partners.Of(u, v), 0);
}

}  // namespace
}  // namespace vellamy

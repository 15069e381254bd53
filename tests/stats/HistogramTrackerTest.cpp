// The histograms a chain carries: after a seeded walk of toggles and tie moves they equal a
// recount, the geometric values computed from them equal the recount's to the last bit, and
// the shared-partner cache they keep (the ties' or every dyad's) serves the change statistics
// as a fresh one would.
#include <gtest/gtest.h>

#include "random/Random.h"
#include "reference/LiteralTerms.h"
#include "stats/DegreeTerms.h"
#include "stats/FullCount.h"
#include "stats/HistogramTracker.h"
#include "stats/NetworkShapes.h"
#include "stats/ReferenceNetworks.h"
#include "stats/SharedPartnerTerms.h"

namespace vellamy {
namespace {

// Without the zeros past its last entry, which the tracker may hold and a recount not.
std::vector<std::int64_t> TrackerTrimmed(std::vector<std::int64_t> histogram) {
    while (!histogram.empty() && histogram.back() == 0) histogram.pop_back();
    return histogram;
}

void ExpectTrackerEqualsRecount(const HistogramTracker& tracker, const TStaticSocioNet& net, const std::string& when) {
    SCOPED_TRACE(when);
    ASSERT_EQ(tracker.DegreeCounts(), CountDegrees(net));
    const SharedPartnerHistograms recount = CountSharedPartners(net);
    ASSERT_EQ(TrackerTrimmed(tracker.EdgewiseCounts()), TrackerTrimmed(recount.Edgewise));
    const bool dyads = tracker.Tracks() == TrackedPartners::Dyads;
    if (dyads) {
        ASSERT_EQ(TrackerTrimmed(tracker.DyadwiseCounts()), TrackerTrimmed(recount.Dyadwise));
    } else {
        ASSERT_TRUE(tracker.DyadwiseCounts().empty());
    }
    const SharedPartnerCache fresh(net, dyads ? PartnerScope::Dyads : PartnerScope::Ties);
    ASSERT_EQ(tracker.Partners().DyadCount(), fresh.DyadCount());
    // The same real, not a near one: the chain's trace and a recount of its network agree.
    const auto weights = GeometricWeights::FromDecay(0.25, net.NodeCount);
    EXPECT_EQ(weights.GeometricSum(tracker.EdgewiseCounts()), weights.GeometricSum(recount.Edgewise));
    if (dyads) {
        EXPECT_EQ(weights.GeometricSum(tracker.DyadwiseCounts()), weights.GeometricSum(recount.Dyadwise));
    }
    EXPECT_EQ(GwdegreeValue(tracker.DegreeCounts(), weights), GwdegreeValue(CountDegrees(net), weights));
}

// A random tie moved to a random empty dyad, which half the time shares a node with it (the
// case where the two toggles see each other).
void MoveRandomTie(TStaticSocioNet& net, RandomGenerator& rng, HistogramTracker& tracker) {
    std::vector<std::pair<NodeId, NodeId>> ties;
    net.Adjacency.ForEachTie([&](NodeId i, NodeId j) { ties.push_back({i, j}); });
    if (ties.empty()) return;
    const auto [a, b] = ties[rng.UniformInt(ties.size())];
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto [c, d] = net.PickRandomDyad(rng);
        if (rng.UniformInt(2) == 0) c = rng.UniformInt(2) == 0 ? a : b;
        if (c == d || net.Adjacency.Tie(c, d)) continue;
        net.Adjacency.RemoveTie(a, b);
        net.Adjacency.AddTie(c, d);
        tracker.AfterMove(net, a, b, c, d);
        return;
    }
}

// Every dyad's counts (all of them, or the ties' alone) against the plain scan, and the change
// statistics from the kept cache against those from a fresh one, exactly.
void ExpectTrackedCacheEqualsTheScan(const HistogramTracker& tracker, const TStaticSocioNet& net) {
    const reference::LiteralNet literal(net);
    const bool dyads = tracker.Tracks() == TrackedPartners::Dyads;
    for (NodeId a = 1; a < net.NodeCount; ++a)
        for (NodeId b = a + 1; b <= net.NodeCount; ++b) {
            const int expected = dyads || literal.Tie(a, b) ? reference::LiteralSharedPartners(literal, a, b) : 0;
            ASSERT_EQ(tracker.Partners().Of(a, b), expected) << a << "-" << b;
        }
    EXPECT_EQ(TrackerTrimmed(tracker.EdgewiseCounts()), TrackerTrimmed(reference::LiteralEdgewiseHistogram(literal)));
    if (dyads) {
        EXPECT_EQ(TrackerTrimmed(tracker.DyadwiseCounts()), TrackerTrimmed(reference::LiteralDyadwiseHistogram(literal)));
    }
    const SharedPartnerCache fresh(net, dyads ? PartnerScope::Dyads : PartnerScope::Ties);
    const auto weights = GeometricWeights::FromDecay(0.7, net.NodeCount);
    for (NodeId a = 1; a < net.NodeCount; ++a)
        for (NodeId b = a + 1; b <= net.NodeCount; ++b) {
            ASSERT_EQ(GwespChange(net, tracker.Partners(), weights, a, b), GwespChange(net, fresh, weights, a, b));
            if (dyads) {
                ASSERT_EQ(GwdspChange(net, tracker.Partners(), weights, a, b), GwdspChange(net, fresh, weights, a, b));
            }
        }
}

TEST(HistogramTracker, EqualsARecountAfterARandomWalk) {
    for (const TrackedPartners scope : {TrackedPartners::Ties, TrackedPartners::Dyads}) {
        std::vector<testing::NamedNet> starts;
        starts.push_back({"r30", testing::ReferenceNetwork("r30")});
        starts.push_back({"empty 40", testing::MakeNet(40, {})});
        starts.push_back({"dense 15", testing::RandomNet(15, 0.6, 0, 15)});
        for (auto& [name, net] : starts) {
            SCOPED_TRACE(name + (scope == TrackedPartners::Ties ? ", ties' counts" : ", every dyad's counts"));
            RandomGenerator rng(32);
            HistogramTracker tracker;
            tracker.Start(net, scope);
            ExpectTrackerEqualsRecount(tracker, net, "at the start");
            for (int step = 1; step <= 3000; ++step) {
                if (step % 3 == 0) {
                    MoveRandomTie(net, rng, tracker);
                } else {
                    const auto [i, j] = net.PickRandomDyad(rng);
                    net.Adjacency.Toggle(i, j);
                    tracker.AfterToggle(net, i, j);
                }
                if (step % 250 == 0) ExpectTrackerEqualsRecount(tracker, net, "after step " + std::to_string(step));
            }
            ExpectTrackedCacheEqualsTheScan(tracker, net);
        }
    }
}

// Without shared partners the tracker keeps the degrees alone.
TEST(HistogramTracker, DegreesAlone) {
    TStaticSocioNet net = testing::RandomNet(25, 0.2, 0, 25);
    HistogramTracker tracker;
    tracker.Start(net, TrackedPartners::None);
    RandomGenerator rng(7);
    for (int step = 0; step < 500; ++step) {
        const auto [i, j] = net.PickRandomDyad(rng);
        net.Adjacency.Toggle(i, j);
        tracker.AfterToggle(net, i, j);
    }
    EXPECT_EQ(tracker.Tracks(), TrackedPartners::None);
    EXPECT_EQ(tracker.DegreeCounts(), CountDegrees(net));
    EXPECT_TRUE(tracker.EdgewiseCounts().empty());
    EXPECT_TRUE(tracker.DyadwiseCounts().empty());
    EXPECT_EQ(tracker.Partners().DyadCount(), 0);
}

}  // namespace
}  // namespace vellamy

// The full count: the hand-worked shapes, then every network against the literal count with
// its path lists.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "net/TStaticSocioNet.h"
#include "stats/FullCount.h"
#include "reference/LiteralStatistics.h"
#include "stats/NetworkShapes.h"
#include "progress/Progress.h"

namespace vellamy {
namespace {

using testing::MakeNet;

struct ShapeCase {
    const char* name;
    int n;
    testing::TieList ties;
    int star, path, poly;
    std::int64_t edges;
    std::vector<std::int64_t> stars, paths, polys;  // from size 2, 3, 3
};

TEST(FullCount, HandWorkedShapes) {
    const std::vector<ShapeCase> cases = {
        {"empty", 4, {}, 3, 4, 4, 0, {0, 0}, {0, 0}, {0, 0}},
        // 1 - 2 - 3 - 1
        {"triangle", 3, {{1, 2}, {2, 3}, {1, 3}}, 2, 3, 3, 3, {3}, {0}, {1}},
        // 1 - 2 - 3 - 4 - 1
        {"4-cycle", 4, {{1, 2}, {2, 3}, {3, 4}, {1, 4}}, 2, 4, 4, 4, {4}, {4, 0}, {0, 1}},
        // every pair of 4 nodes: 12 2-stars (4 centres x 3), 12 3-paths (4!/2), 4 triangles,
        // 3 Hamiltonian 4-cycles
        {"complete on 4", 4, {{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}}, 3, 4, 4, 6, {12, 4}, {12, 0}, {4, 3}},
        // centre 1, leaves 2..5
        {"star", 5, {{1, 2}, {1, 3}, {1, 4}, {1, 5}}, 4, 0, 0, 4, {6, 4, 1}, {}, {}},
        // 1 - 2 - 3 and nodes 4, 5 alone: the star loop stops at the first empty size
        {"2-path", 5, {{1, 2}, {2, 3}}, 4, 0, 0, 2, {1, 0, 0}, {}, {}},
        // the cycles count even when paths stop below them: poly limit 4, path limit 0
        {"4-cycle, polys only", 4, {{1, 2}, {2, 3}, {3, 4}, {1, 4}}, 0, 0, 4, 4, {}, {4, 0}, {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto counts = CountStatistics(MakeNet(c.n, c.ties), {c.star, c.path, c.poly});
        EXPECT_EQ(counts.EdgeCount, c.edges);
        for (std::size_t s = 0; s < c.stars.size(); ++s) EXPECT_EQ(counts.StarCounts[s + 2], c.stars[s]) << s + 2;
        for (std::size_t s = 0; s < c.paths.size(); ++s) EXPECT_EQ(counts.PathCounts[s + 3], c.paths[s]) << s + 3;
        for (std::size_t s = 0; s < c.polys.size(); ++s) EXPECT_EQ(counts.PolyCounts[s + 3], c.polys[s]) << s + 3;
        for (int k = 0; k <= 2; ++k) {
            EXPECT_EQ(counts.PathCounts[k], 0);
            EXPECT_EQ(counts.PolyCounts[k], 0);
        }
    }
    EXPECT_EQ(CountStatistics(MakeNet(4, {}), {3, 4, 4}).DegreeCounts, (std::vector<std::int64_t>{4, 0, 0, 0, 0}));
}

TEST(FullCount, EqualsTheLiteralCount) {
    struct Limits {
        int star, path, poly;
    };
    for (auto& [name, net] : testing::OracleNets(10)) {
        SCOPED_TRACE(name);
        const int n = net.NodeCount;
        for (Limits limits : {Limits{0, 0, 0}, Limits{2, 3, 3}, Limits{4, 6, 3}, Limits{n, 2, 5}, Limits{n, n, n}}) {
            limits = {std::min(limits.star, n), std::min(limits.path, n), std::min(limits.poly, n)};
            reference::LiteralNet literal(net);
            literal.CountStatistics(limits.star, limits.path, limits.poly);
            const auto counts = CountStatistics(net, {limits.star, limits.path, limits.poly});
            EXPECT_EQ(counts.EdgeCount, literal.EdgeCount);
            EXPECT_EQ(counts.DegreeCounts, literal.DegreeCounts);
            EXPECT_EQ(counts.StarCounts, literal.StarCounts);
            EXPECT_EQ(counts.PathCounts, literal.PathCounts);
            EXPECT_EQ(counts.PolyCounts, literal.PolyCounts);
        }
    }
}

TEST(FullCount, PollsForAStop) {
    auto net = testing::RandomNet(20, 0.5, 0, 3);
    Progress progress;
    progress.RequestStop();
    EXPECT_THROW(CountStatistics(net, {2, 6, 6}, &progress), TaskStopped);
    CountStatistics(net, {2, 0, 0}, &progress);  // no paths to enumerate: nothing to stop
}

// The walk from one node of a complete network enumerates (n - 1)! paths: hours at n = 16. A
// stop asked for while it runs must end it, and leave nothing behind.
TEST(FullCount, StopEndsTheWalkFromOneNode) {
    testing::TieList ties;
    for (int i = 1; i <= 16; ++i)
        for (int j = i + 1; j <= 16; ++j) ties.push_back({i, j});
    const auto complete = MakeNet(16, ties);
    Progress progress;
    std::thread stopper([&progress] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        progress.RequestStop();
    });
    EXPECT_THROW(CountStatistics(complete, {2, 16, 16}, &progress), TaskStopped);
    stopper.join();
    EXPECT_EQ(CountStatistics(complete, {2, 4, 4}).PolyCounts[4], 16LL * 15 * 14 * 13 / 8);
}

}  // namespace
}  // namespace vellamy

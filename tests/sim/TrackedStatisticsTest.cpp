// The statistics kept current through the chain must be the counts of the sampled networks:
// a run that keeps them and the same run counting every sample in full write the same lines,
// byte for byte, for every kind of step and of model (the step's own changes used, or worked
// out after the toggle), and the closed forms of the count agree with the enumeration.
#include <gtest/gtest.h>

#include "progress/Progress.h"
#include "random/Random.h"
#include "sim/TSSimNet.h"
#include "stats/FullCount.h"
#include "stats/NetworkShapes.h"
#include "support/TempFolder.h"

namespace vellamy {
namespace {

using testing::CrLf;

struct TrackCase {
    const char* name;
    ToggleType toggle;
    const char* line6;  // the edge parameter, or the start tie count
    const char *stars, *paths, *polys;
    StopSizes stops;
    int nodes = 24, steps = 40;  // few steps between samples: the size-3 counts kept through the chain
};

std::string Simulate(testing::TempFolder& folder, const TrackCase& c, bool track) {
    folder.Write("SParams.evn", CrLf({"NODES " + std::to_string(c.nodes), "BURN  300", "STEPS " + std::to_string(c.steps),
                                       "SAMPL 60", "ATTRS 0",
                                       std::string("LINE6:     ") + c.line6, std::string("STARS:     ") + c.stars,
                                       std::string("PATHS:     ") + c.paths, std::string("POLYS:     ") + c.polys}));
    folder.Write("SStats.evn", "");
    TSSimNet run;
    run.ParamFilePath = folder.File("SParams.evn");
    run.ParamFileName = "SParams.evn";
    run.StatsFilePath = folder.File("SStats.evn");
    run.NetFileFolder = folder.Path().string();
    run.DoubleToggle = c.toggle == ToggleType::Double;
    run.TieNoTie = c.toggle == ToggleType::TieNoTie;
    run.SaveNets = false;
    run.StarStop = c.stops.Star, run.PathStop = c.stops.Path, run.PolyStop = c.stops.Poly;
    run.TrackStatistics = track;
    Progress progress;
    run.RunSimulation(31, progress);
    return folder.Read("SStats.evn");
}

TEST(TrackedStatistics, EveryLineEqualsTheFullCount) {
    const TrackCase cases[] = {
        {"single, triangle term only", ToggleType::Single, "-2.0", "-0.1 0.02", "", "0.6", {6, 3, 3}},
        {"single, 3-path and triangle terms", ToggleType::Single, "-2.2", "-0.1", "-0.02", "0.5", {4, 3, 3}},
        {"single, 3-path term only", ToggleType::Single, "-2.0", "-0.1", "-0.02", "", {4, 3, 3}},
        {"double, 3-path term only", ToggleType::Double, "40", "-0.05", "-0.01", "", {3, 3, 3}},
        {"single, no term of size 3", ToggleType::Single, "-1.5", "-0.1", "", "", {5, 3, 3}},
        {"single, recount of larger sizes", ToggleType::Single, "-2.0", "-0.1", "0.01 -0.01", "0.3 0.1", {3, 3, 3}},
        {"single, stars only saved", ToggleType::Single, "-1.8", "-0.05", "", "0.4", {4, 0, 0}},
        {"single, sizes above 3 saved", ToggleType::Single, "-2.0", "-0.1", "", "0.4", {3, 4, 5}},
        {"double, triangle term only", ToggleType::Double, "40", "-0.05", "", "0.5", {6, 3, 3}},
        {"double, no structural term", ToggleType::Double, "50", "", "", "", {4, 3, 3}},
        {"double, recount of larger sizes", ToggleType::Double, "45", "-0.05", "0.01 -0.005", "0.3 0.1", {3, 3, 3}},
        {"single, triangle term only, kept through the chain", ToggleType::Single, "-1.8", "-0.1", "", "0.8", {4, 3, 3}, 60, 1},
        {"double, no structural term, kept through the chain", ToggleType::Double, "50", "", "", "", {4, 3, 3}, 24, 1},
        {"tie/no-tie, triangle term only", ToggleType::TieNoTie, "-2.0", "-0.1 0.02", "", "0.6", {6, 3, 3}},
        {"tie/no-tie, recount of larger sizes", ToggleType::TieNoTie, "-2.0", "-0.1", "0.01 -0.01", "0.3 0.1", {3, 3, 3}},
        {"tie/no-tie, kept through the chain", ToggleType::TieNoTie, "-1.8", "-0.1", "", "0.8", {4, 3, 3}, 60, 1},
    };
    testing::TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string tracked = Simulate(folder, c, true), counted = Simulate(folder, c, false);
        EXPECT_EQ(std::count(counted.begin(), counted.end(), '\n'), 60);
        EXPECT_EQ(tracked, counted);
        // Networks with triangles to count: not every line ends in none.
        if (c.stops.Poly >= 3) {
            std::size_t none = 0;
            for (std::size_t at = counted.find("/ 0 \r\n"); at != std::string::npos; at = counted.find("/ 0 \r\n", at + 1))
                ++none;
            EXPECT_LT(none, 60u);
        }
    }
}

TEST(TrackedStatistics, ClosedFormsEqualTheEnumeration) {
    for (auto& [name, net] : testing::OracleNets(30)) {
        SCOPED_TRACE(name);
        if (net.NodeCount < 4) continue;
        // Sizes 3 and 4: the first takes the closed forms, the second enumerates every path.
        const auto closed = CountStatistics(net, {2, 3, 3});
        const auto enumerated = CountStatistics(net, {2, 4, 4});
        ASSERT_EQ(closed.PathCounts[3], enumerated.PathCounts[3]);
        ASSERT_EQ(closed.PolyCounts[3], enumerated.PolyCounts[3]);
        const auto [paths, triangles] = CountThreePathsAndTriangles(net);
        EXPECT_EQ(paths, enumerated.PathCounts[3]);
        EXPECT_EQ(triangles, enumerated.PolyCounts[3]);
    }
}

}  // namespace
}  // namespace vellamy

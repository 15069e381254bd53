// The CNet run and its file: the layout, the deterministic limits (no arrival, no change,
// one dyad), the invariants of the records against the period times, the plain run as the
// oracle, the Poisson law of the changes when every proposal is accepted, and Stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "cnet/CNetRun.h"
#include "io/Errors.h"
#include "io/NumberFormat.h"
#include "io/TextReader.h"
#include "random/Random.h"
#include "sim/MetropolisSampler.h"
#include "reference/LiteralCNet.h"
#include "support/TempFolder.h"
#include "progress/Progress.h"

namespace vellamy {
namespace {

using testing::CrLf;

// A CNet file read back.
struct CNetFile {
    std::int32_t PeriodCount = 0;
    std::vector<double> PeriodTimes;
    std::map<std::pair<int, int>, std::pair<double, double>> Records;  // (i, j) -> (start, end)
    std::vector<std::pair<int, int>> Order;                            // as listed
};

CNetFile ParseCNet(const std::string& text) {
    TextReader reader = TextReader::FromText(text, "CNet1.txt");
    CNetFile file;
    file.PeriodCount = reader.ReadInteger();
    for (int p = 0; p <= file.PeriodCount; ++p) file.PeriodTimes.push_back(reader.ReadReal());
    reader.SkipLine();
    while (!reader.AtEnd()) {
        int i = reader.ReadInteger(), j = reader.ReadInteger();
        double start = reader.ReadReal(), end = reader.ReadReal();
        reader.SkipLine();
        EXPECT_TRUE(file.Records.emplace(std::pair{i, j}, std::pair{start, end}).second) << "second record " << i
                                                                                          << " " << j;
        file.Order.emplace_back(i, j);
    }
    return file;
}

std::string Model(int n, int endTime, const std::string& rate, const std::string& edge,
                  const std::string& stars = "", const std::string& polys = "") {
    return CrLf({"NODES " + std::to_string(n), "NETS  1", "ATTRS 0", "ENDT  " + std::to_string(endTime),
                 "RATE  " + rate, "EDGE:      " + edge, "STARS:     " + stars, "PATHS:     ", "POLYS:     " + polys});
}

class CNetRunTest : public ::testing::Test {
protected:
    void Load(const std::string& model, const std::string& network) {
        folder_.Write("CParams.evn", model);
        folder_.Write("SNet.txt", network);
        run_.ParamFilePath = folder_.File("CParams.evn");
        run_.ReadCNetParams();
        run_.StartNetPath = folder_.File("SNet.txt");
        run_.StartNetName = "SNet.txt";
        run_.CNetFilePath = folder_.File("CNet1.txt");
        run_.CNetFileName = "CNet1.txt";
    }
    std::string Run(std::uint64_t seed) {
        RandomGenerator rng(seed);
        run_.RunCNet(rng, progress_);
        return folder_.Read("CNet1.txt");
    }
    testing::TempFolder folder_;
    CNetRun run_;
    Progress progress_;
};

// The default real form of a time, as it stands in the file.
std::string T(double time) {
    char text[40];
    std::snprintf(text, sizeof text, " %.14fE+0000", time);  // times below 10 only
    return text;
}

TEST_F(CNetRunTest, FileLayoutAtTheDeterministicLimits) {
    const std::string ties = CrLf({"NONODE 4", "3 4", "2 1", "1 3", ""});
    struct Case {
        int endTime;
        std::string rate, network, expected;
    } cases[] = {
        // End time 0: no arrival, both times 0, the start ties closed at 0.
        {0, "5", ties,
         CrLf({"1", T(0), T(0), "1 2 " + T(0) + " " + T(0), "1 3 " + T(0) + " " + T(0),
               "3 4 " + T(0) + " " + T(0)})},
        // Rate 0: no change, the start ties end at the end time.
        {7, "0", ties,
         CrLf({"1", T(0), T(7), "1 2 " + T(0) + " " + T(7), "1 3 " + T(0) + " " + T(7),
               "3 4 " + T(0) + " " + T(7)})},
        // Rate 0 and a start network without ties: no record.
        {7, "0", CrLf({"NONODE 4", ""}), CrLf({"1", T(0), T(7)})},
        {7, "0", "NONODE 4", CrLf({"1", T(0), T(7)})},
    };
    for (const auto& c : cases) {
        Load(Model(4, c.endTime, c.rate, "0"), c.network);
        EXPECT_EQ(Run(1), c.expected) << c.endTime << " " << c.rate;
    }
    EXPECT_EQ(T(7), " 7.00000000000000E+0000");
}

TEST_F(CNetRunTest, OneDyadEndsItsEpisodeAndTheRunFreezes) {
    // Every proposal accepted on the only dyad: the start tie ends at the first arrival;
    // after that each step could only re-form it, which the plain loop would redraw forever.
    Load(Model(2, 50, "1", "0"), CrLf({"NONODE 2", "1 2", ""}));
    // The time of the first arrival, through the default real form as every time of the file.
    RandomGenerator mirror(7);
    const double first =
        TextReader::FromText(FormatReal(static_cast<double>(-std::log(static_cast<long double>(mirror.UniformReal())))),
                             "time")
            .ReadReal();
    CNetFile file = ParseCNet(Run(7));
    EXPECT_TRUE(run_.Frozen);
    EXPECT_EQ(file.PeriodCount, 2);
    EXPECT_EQ(file.PeriodTimes, (std::vector<double>{0, first, 50}));
    ASSERT_EQ(file.Records.size(), 1u);
    EXPECT_EQ(file.Records.at({1, 2}), std::pair(0.0, first));

    // From no tie: one formation, one ending, then frozen.
    Load(Model(2, 1000, "1", "0"), CrLf({"NONODE 2", ""}));
    file = ParseCNet(Run(8));
    EXPECT_EQ(file.PeriodCount, 3);
    ASSERT_EQ(file.Records.size(), 1u);
    const auto [start, end] = file.Records.at({1, 2});
    EXPECT_EQ(start, file.PeriodTimes[1]);
    EXPECT_EQ(end, file.PeriodTimes[2]);
    EXPECT_LT(start, end);
    EXPECT_EQ(file.PeriodTimes[3], 1000);

    // A model that never forms a tie keeps the dyad empty without freezing.
    Load(Model(2, 1000, "1", "-1E999"), CrLf({"NONODE 2", ""}));
    file = ParseCNet(Run(9));
    EXPECT_FALSE(run_.Frozen);
    EXPECT_EQ(file.PeriodCount, 1);
    EXPECT_TRUE(file.Records.empty());
}

// Checks a run's file against what the run reports and against itself: the records begin and
// end exactly at period boundaries, each boundary is one formation or one ending.
void CheckInvariants(const CNetFile& file, const CNetRun& run, const std::set<std::pair<int, int>>& startTies) {
    ASSERT_EQ(file.PeriodCount, run.PeriodCount);
    ASSERT_EQ(file.PeriodTimes.size(), static_cast<std::size_t>(file.PeriodCount) + 1);
    EXPECT_EQ(file.PeriodTimes.front(), 0.0);
    EXPECT_EQ(file.PeriodTimes.back(), run.EndTime);
    EXPECT_TRUE(std::is_sorted(file.PeriodTimes.begin(), file.PeriodTimes.end()));
    EXPECT_TRUE(std::is_sorted(file.Order.begin(), file.Order.end()));

    std::multiset<double> changes(file.PeriodTimes.begin() + 1, file.PeriodTimes.end() - 1);
    std::int64_t formations = 0, endings = 0, present = 0;
    for (const auto& [dyad, times] : file.Records) {
        const auto [start, end] = times;
        EXPECT_LT(dyad.first, dyad.second);
        EXPECT_LE(start, end);
        if (startTies.count(dyad)) {
            EXPECT_EQ(start, 0.0);
        } else {
            ++formations;
            auto at = changes.find(start);
            ASSERT_NE(at, changes.end()) << "formation at no period boundary";
            changes.erase(at);
        }
        if (end < run.EndTime) {
            ++endings;
            auto at = changes.find(end);
            ASSERT_NE(at, changes.end()) << "ending at no period boundary";
            changes.erase(at);
            EXPECT_FALSE(run.Net.Adjacency.Tie(dyad.first, dyad.second));
        } else {
            ++present;
            EXPECT_TRUE(run.Net.Adjacency.Tie(dyad.first, dyad.second));
        }
    }
    EXPECT_TRUE(changes.empty());
    for (const auto& dyad : startTies) EXPECT_TRUE(file.Records.count(dyad));
    EXPECT_EQ(file.Records.size(), startTies.size() + formations);
    EXPECT_EQ(file.PeriodCount - 1, formations + endings);
    EXPECT_EQ(formations, run.Formations);
    EXPECT_EQ(endings, run.Endings);
    EXPECT_EQ(present, run.Net.Adjacency.TieCount());
    EXPECT_EQ(run.Net.Adjacency.TieCount(), static_cast<std::int64_t>(startTies.size()) + formations - endings);
}

// A 12-node start network: two triangles joined by a path, a tail, an isolated node.
//    1 - 2     5 - 6 - 9 - 10 - 11    12
//     \ /  \  /  \ /
//      3    4     7 - 8
const std::string kStartNet = CrLf({"NONODE 12", "1 2", "1 3", "2 3", "2 4", "4 5", "5 6", "5 7", "6 7", "7 8",
                                    "6 9", "9 10", "10 11", ""});

TEST_F(CNetRunTest, RecordsMatchThePeriodTimesAndThePlainRun) {
    std::set<std::pair<int, int>> startTies;
    {
        TextReader reader = TextReader::FromText(kStartNet, "start");
        reader.SkipLine();
        while (!reader.AtEnd()) {
            if (reader.AtEndOfLine()) {  // the empty last line
                reader.SkipLine();
                continue;
            }
            int a = reader.ReadInteger(), b = reader.ReadInteger();
            reader.SkipLine();
            startTies.emplace(a, b);
        }
    }
    struct Case {
        std::string edge, stars, polys, rate;
        int endTime;
    } cases[] = {
        {"0", "", "", "2", 30},           // every proposal accepted
        {"-1.5", "0.1", "0.8", "3", 40},  // edge, 2-star and triangle
        {"-0.5", "-0.2 0.05", "0.5 0.2", "1.5", 25},
        {"1", "", "", "4", 10},  // tie formation favoured
    };
    std::uint64_t seed = 100;
    for (const auto& c : cases) {
        Load(Model(12, c.endTime, c.rate, c.edge, c.stars, c.polys), kStartNet);
        for (int repeat = 0; repeat < 5; ++repeat, ++seed) {
            SCOPED_TRACE("edge " + c.edge + " seed " + std::to_string(seed));
            const std::string text = Run(seed);
            CheckInvariants(ParseCNet(text), run_, startTies);
            ASSERT_FALSE(run_.Frozen);
            TStaticSocioNet plain = run_.Net;
            MetropolisSampler plainSampler = run_.Sampler;
            RandomGenerator rng(seed);
            reference::LiteralRunCNet(plain, plainSampler, rng, c.endTime, run_.EventRate, folder_.File("SNet.txt"),
                                      folder_.File("plain.txt"));
            EXPECT_EQ(text, folder_.Read("plain.txt"));
            EXPECT_TRUE(plain.Adjacency == run_.Net.Adjacency);
        }
    }
}

TEST_F(CNetRunTest, WithEveryProposalAcceptedTheChangesArePoisson) {
    // Edge parameter 0 and no other term: every arrival records one change, so T - 1 counts
    // the arrivals in [0, EndTime): Poisson with mean EventRate x EndTime = 30, 4 % of the 780
    // dyads, far from the one-episode limit.
    Load(Model(40, 10, "3", "0"), CrLf({"NONODE 40", "1 2", "2 3", "3 4", "10 20", "30 40", ""}));
    const double mean = 30;
    const int runs = 2000;
    std::vector<int> counts(200, 0);
    double sum = 0, sumSquares = 0;
    RandomGenerator rng(2024);
    for (int r = 0; r < runs; ++r) {
        run_.LoadStartNetwork();
        run_.Evolve(rng, progress_);
        const int changes = run_.PeriodCount - 1;
        ASSERT_EQ(changes, run_.Formations + run_.Endings);
        ASSERT_EQ(run_.Net.Adjacency.TieCount(), 5 + run_.Formations - run_.Endings);
        ASSERT_LT(changes, 200);
        ++counts[changes];
        sum += changes;
        sumSquares += static_cast<double>(changes) * changes;
    }
    const double sampleMean = sum / runs;
    const double sampleVariance = (sumSquares - runs * sampleMean * sampleMean) / (runs - 1);
    EXPECT_NEAR(sampleMean, mean, 4 * std::sqrt(mean / runs));
    EXPECT_NEAR(sampleVariance, mean, 4 * std::sqrt((2 * mean * mean + mean) / runs));

    // Chi-square over bins pooled until each expects at least 10 runs; the thin tail joins the last.
    std::vector<double> expected, observed;
    double e = 0, o = 0, p = std::exp(-mean);
    for (int k = 0; k < 200; ++k) {
        if (k > 0) p *= mean / k;
        e += runs * p;
        o += counts[k];
        if (e >= 10) {
            expected.push_back(e);
            observed.push_back(o);
            e = o = 0;
        }
    }
    expected.back() += e;
    observed.back() += o;
    double chiSquare = 0;
    for (std::size_t b = 0; b < expected.size(); ++b)
        chiSquare += (observed[b] - expected[b]) * (observed[b] - expected[b]) / expected[b];
    const auto bins = static_cast<int>(expected.size());
    const double df = bins - 1;
    EXPECT_LT(chiSquare, df + 5 * std::sqrt(2 * df)) << bins << " bins";
}

TEST_F(CNetRunTest, StopWorksInsideTheRedrawsOfOneArrival) {
    // 500 nodes, one tie, every other dyad already used: an arrival redraws about 125 000
    // times before it meets the one tie, far past the first poll.
    Load(Model(500, 1, "3", "0"), CrLf({"NONODE 500", "1 2", ""}));
    run_.LoadStartNetwork();
    for (NodeId i = 1; i < 500; ++i)
        for (NodeId j = i + 1; j <= 500; ++j)
            if (i != 1 || j != 2) {
                run_.TieListed.emplace(CNetRun::DyadKey(i, j), run_.TieRecords.size());
                run_.TieRecords.push_back({i, j, 0.0, 0.0});
            }
    RandomGenerator rng(3);
    progress_.RequestStop();
    EXPECT_THROW(run_.Evolve(rng, progress_), TaskStopped);
}

TEST_F(CNetRunTest, AStopLeavesTheRunsFileUnwrittenAndProgressFollowsTheClock) {
    Load(Model(200, 20, "1000", "-3"), CrLf({"NONODE 200", "1 2", ""}));
    progress_.RequestStop();
    EXPECT_THROW(Run(5), TaskStopped);
    EXPECT_FALSE(folder_.Exists("CNet1.txt"));

    Progress fresh;
    RandomGenerator rng(5);
    run_.RunCNet(rng, fresh, 0.25, 0.5);
    EXPECT_EQ(fresh.Fraction(), 0.75);
    EXPECT_TRUE(folder_.Exists("CNet1.txt"));
}

}  // namespace
}  // namespace vellamy

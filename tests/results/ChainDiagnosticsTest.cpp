#include "results/ChainDiagnostics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "io/Errors.h"
#include "random/Random.h"
#include "support/TempFolder.h"

namespace vellamy {
namespace {

// A stationary AR(1) series x_t = rho x_{t-1} + e_t with standard normal e (Box-Muller).
std::vector<double> Ar1(double rho, std::size_t n, std::uint64_t seed) {
    RandomGenerator rng(seed);
    std::vector<double> x(n);
    double previous = 0;
    for (std::size_t t = 0; t < n + 1000; ++t) {
        const double u = 1 - rng.UniformReal(), v = rng.UniformReal();
        const double e = std::sqrt(-2 * std::log(u)) * std::cos(2 * std::numbers::pi * v);
        previous = rho * previous + e;
        if (t >= 1000) x[t - 1000] = previous;
    }
    return x;
}

// Its effective sample size is n (1 - rho) / (1 + rho). Over 200000 samples the estimator's own
// spread is a few per cent of that (more as rho nears 1; with this seed the four land within
// 2 %); 5 % leaves room, and an estimator that sums the wrong lags or skips the pairing misses
// by far more.
TEST(ChainDiagnostics, TheEffectiveSampleSizeOfAnAutoregressiveSeriesIsNTimesOneMinusRhoOverOnePlusRho) {
    const std::size_t n = 200000;
    for (double rho : {-0.5, 0.0, 0.5, 0.9}) {
        SCOPED_TRACE(rho);
        const auto x = Ar1(rho, n, 20261216);
        const double expected = n * (1 - rho) / (1 + rho);
        const SeriesDiagnostics d = Diagnose(x);
        EXPECT_NEAR(d.Ess / expected, 1.0, 0.05);
        EXPECT_NEAR(d.Lag1, rho, 0.01);
        EXPECT_NEAR(d.StdDev, 1 / std::sqrt(1 - rho * rho), 0.03);
        EXPECT_LT(std::abs(d.GewekeZ), 3.0) << "a stationary series passes the burn-in check";
    }
}

// Twenty values whose pair sums 6.028, 1.66, 0.992, 1.144, -1.374 need the monotone step (the
// fourth is lowered to 0.992) and stop at the fifth: sigma^2 = -3.88 + 2 (6.028 + 1.66 + 0.992
// + 0.992) = 15.284. Worked out in exact fractions by an independent script; Geweke's first
// window (5, 7) has sigma^2 = -g_0 + 2 (g_0 + g_1) = 0, so z is the mean difference over the
// last ten's standard error alone.
TEST(ChainDiagnostics, ASmallSeriesGivesTheValuesWorkedOutIndependently) {
    const std::vector<double> x{5, 7, 6, 9, 8, 8, 10, 7, 9, 11, 10, 12, 9, 8, 10, 11, 13, 12, 10, 9};
    EXPECT_NEAR(LongRunVariance(x), 15.284, 1e-12);
    const SeriesDiagnostics d = Diagnose(x);
    EXPECT_EQ(d.Samples, 20u);
    EXPECT_NEAR(d.Mean, 9.2, 1e-12);
    EXPECT_NEAR(d.StdDev, 2.0672890969882065, 1e-12);
    EXPECT_NEAR(d.Lag1, 0.48472906403940885, 1e-12);
    EXPECT_NEAR(d.Ess, 5.31274535461921, 1e-10);
    EXPECT_NEAR(d.GewekeZ, -7.325198740332296, 1e-10);
    EXPECT_TRUE(d.Flagged());
}

// Geyer's estimator as written down, every autocovariance a direct sum: the oracle of the
// transform the long series take.
double ReferenceLongRunVariance(const std::vector<double>& x) {
    const std::size_t n = x.size();
    long double sum = 0;
    for (double v : x) sum += v;
    const double mean = static_cast<double>(sum / n);
    auto g = [&](std::size_t k) {
        long double s = 0;
        for (std::size_t i = 0; i + k < n; ++i) s += (x[i] - mean) * (x[i + k] - mean);
        return static_cast<double>(s / n);
    };
    std::vector<double> pairs;
    for (std::size_t m = 0; 2 * m + 1 < n; ++m) {
        const double pair = g(2 * m) + g(2 * m + 1);
        if (pair <= 0) break;
        pairs.push_back(pairs.empty() ? pair : std::min(pair, pairs.back()));
    }
    double total = 0;
    for (double pair : pairs) total += pair;
    return -g(0) + 2 * total;
}

TEST(ChainDiagnostics, LongSeriesTakeTheirAutocovariancesFromATransformThatAgreesWithTheDirectSums) {
    for (double rho : {0.3, 0.95}) {
        const auto x = Ar1(rho, 30000, 7);
        EXPECT_NEAR(LongRunVariance(x) / ReferenceLongRunVariance(x), 1.0, 1e-9) << rho;
    }
    // A random walk: positive pair sums far out (direct sums would take n^2 / 4), each lag at
    // transform cost.
    std::vector<double> walk = Ar1(0, 1 << 18, 9);
    for (std::size_t t = 1; t < walk.size(); ++t) walk[t] += walk[t - 1];
    const SeriesDiagnostics d = Diagnose(walk);
    EXPECT_LT(d.Ess, 0.002 * static_cast<double>(walk.size()));
    EXPECT_TRUE(d.Flagged());
}

TEST(ChainDiagnostics, ConstantShortAndEmptySeriesGiveDefinedValues) {
    // No variation: no effective size (not a perfect 50), and nothing flagged until the run says
    // whether the statistic should have moved.
    const std::vector<double> constant(50, 7.0);
    const SeriesDiagnostics c = Diagnose(constant);
    EXPECT_EQ(c.Mean, 7);
    EXPECT_EQ(c.StdDev, 0);
    EXPECT_TRUE(c.Constant);
    EXPECT_TRUE(std::isnan(c.Ess));
    EXPECT_EQ(c.GewekeZ, 0);
    EXPECT_TRUE(std::isnan(c.Lag1));
    EXPECT_FALSE(c.Flagged());
    // Too few samples for the first window.
    EXPECT_TRUE(std::isnan(GewekeZ(std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19})));
    const SeriesDiagnostics none = Diagnose({});
    EXPECT_EQ(none.Samples, 0u);
    EXPECT_TRUE(std::isnan(none.Mean));
}

TEST(ChainDiagnostics, ChainsTakeTheirBlocksAsTheSimulationSplitsTheSamples) {
    EXPECT_EQ(ChainBlocks(10, 3), (std::vector<std::size_t>{4, 3, 3}));
    EXPECT_EQ(ChainBlocks(2, 2), (std::vector<std::size_t>{1, 1}));
    EXPECT_THROW(ChainBlocks(5, 0), VellamyError);

    StatsSeries series;
    series.Names = {"ties"};
    series.Values = {{1, 2, 3, 4, 10, 20, 30}};
    const auto chains = DiagnoseChains(series, ChainBlocks(7, 2));
    ASSERT_EQ(chains.size(), 2u);
    EXPECT_EQ(chains[0].Chain, 1);
    EXPECT_EQ(chains[0].Statistics[0].Samples, 4u);
    EXPECT_DOUBLE_EQ(chains[0].Statistics[0].Mean, 2.5);
    EXPECT_EQ(chains[1].Statistics[0].Samples, 3u);
    EXPECT_DOUBLE_EQ(chains[1].Statistics[0].Mean, 20);
}

TEST(ChainDiagnostics, TheTableNamesItsColumnsAndTheVersionAndHasOneLinePerChainAndStatistic) {
    StatsSeries series;
    series.Names = {"ties", "star2"};
    series.Values = {{5, 7, 6, 9}, {1, 1, 1, 1}};
    const auto chains = DiagnoseChains(series, ChainBlocks(4, 2));
    const std::string text = FormatDiagnostics(chains, "SStats.evn", 3, 6);
    EXPECT_EQ(text, std::string("# vellamy ") + ProgramVersion() + " chain diagnostics of SStats.evn lines 3-6\r\n" +
                        "chain statistic samples mean sd lag1 ess geweke_z psrf note\r\n"
                        "1 ties 2       6.0000       1.4142 -0.5000        2.0     Nan       - -\r\n"
                        "1 star2 2       1.0000       0.0000     Nan        Nan     Nan       - -\r\n"
                        "2 ties 2       7.5000       2.1213 -0.5000        2.0     Nan       - -\r\n"
                        "2 star2 2       1.0000       0.0000     Nan        Nan     Nan       - -\r\n");
    testing::TempFolder folder;
    WriteDiagnosticsFile(folder.File("SDiag.txt"), text);
    EXPECT_EQ(folder.Read("SDiag.txt"), text);
}

// Three chains of four: means 2.5, 4.5 and 3, variances 5/3, 5/3 and 2. W = 16/9, B = 4 var(means)
// = 13/3, V = (3/4) W + (4/3) B / 4 = 25/9, R^2 = 3/4 + (4/3)(1/4) B / W = 25/16; the variance of
// V gives d = 2 V^2 / var(V) = 160/21, so the factor (d + 3) / (d + 1) = 223/181 and the point
// estimate is sqrt(223/181 * 25/16) = (5/4) sqrt(223/181) (coda's gelman.diag on the three).
TEST(ChainDiagnostics, ThePotentialScaleReductionIsCodasPointEstimate) {
    const std::vector<double> a = {1, 2, 3, 4}, b = {3, 5, 4, 6}, c = {2, 2, 5, 3};
    const std::vector<std::span<const double>> chains = {a, b, c};
    EXPECT_NEAR(PotentialScaleReduction(chains), 1.25 * std::sqrt(223.0 / 181.0), 1e-12);
    // A longer chain is cut to the shortest; one chain, or chains without variation, give none.
    const std::vector<double> longer = {2, 2, 5, 3, 100};
    EXPECT_NEAR(PotentialScaleReduction(std::vector<std::span<const double>>{a, b, longer}),
                1.25 * std::sqrt(223.0 / 181.0), 1e-12);
    EXPECT_TRUE(std::isnan(PotentialScaleReduction(std::vector<std::span<const double>>{a})));
    const std::vector<double> flat(4, 1.0);
    EXPECT_TRUE(std::isnan(PotentialScaleReduction(std::vector<std::span<const double>>{flat, flat})));
    // Chains of one law come close to 1.
    StatsSeries series;
    series.Names = {"ties"};
    series.Values = {{}};
    for (int k = 0; k < 3000; ++k) series.Values[0].push_back(static_cast<double>((k * 7919) % 101));
    const auto psrf = PotentialScaleReductions(series, ChainBlocks(3000, 3));
    ASSERT_EQ(psrf.size(), 1u);
    EXPECT_NEAR(psrf[0], 1.0, 0.01);
    EXPECT_TRUE(PotentialScaleReductions(series, ChainBlocks(3000, 1)).empty());
}

// A chain that sat at the empty or the complete network, or a statistic that never moved, is
// flagged and told; a double-toggle chain's fixed tie count is not.
TEST(ChainDiagnostics, DegenerateChainsAreFlaggedAndTold) {
    StatsSeries series;
    series.Names = {"ties", "star2", "triangle"};
    // Chain 1 at the complete network of 4 nodes; chain 2 moves but its triangles never do;
    // chain 3 at the empty network.
    series.Values = {{6, 6, 6, 3, 4, 3, 0, 0, 0}, {15, 15, 15, 3, 5, 4, 0, 0, 0}, {4, 4, 4, 0, 0, 0, 0, 0, 0}};
    const RunDiagnostics run = DiagnoseRun(series, ChainBlocks(9, 3), {.FixedTieCount = false, .Dyads = 6});
    EXPECT_EQ(run.Warnings, (std::vector<std::string>{"degenerate: chain 1 never left the complete network",
                                                      "degenerate: in chain 2 triangle never moved",
                                                      "degenerate: chain 3 never left the empty network"}));
    EXPECT_TRUE(run.Chains[0].Statistics[0].Degenerate);
    EXPECT_TRUE(run.Chains[0].Statistics[0].Flagged());
    EXPECT_FALSE(run.Chains[1].Statistics[0].Degenerate);
    const std::string text = FormatDiagnostics(run.Chains, "SStats.evn", 1, 9, run.Psrf, run.Warnings);
    EXPECT_NE(text.find("\r\n1 ties 3       6.0000       0.0000     Nan        Nan     Nan "), std::string::npos) << text;
    EXPECT_NE(text.find(" degenerate\r\n2 ties "), std::string::npos) << text;
    EXPECT_NE(text.find("\r\n# degenerate: chain 3 never left the empty network\r\n"), std::string::npos) << text;

    StatsSeries fixed;
    fixed.Names = {"ties", "star2"};
    fixed.Values = {{5, 5, 5, 5}, {3, 4, 6, 3}};
    const RunDiagnostics kept = DiagnoseRun(fixed, ChainBlocks(4, 1), {.FixedTieCount = true, .Dyads = 6});
    EXPECT_TRUE(kept.Warnings.empty());
    EXPECT_FALSE(kept.Chains[0].Statistics[0].Flagged());
    const RunDiagnostics single = DiagnoseRun(fixed, ChainBlocks(4, 1), {.FixedTieCount = false, .Dyads = 6});
    EXPECT_EQ(single.Warnings, (std::vector<std::string>{"degenerate: in the chain ties never moved"}));
}

// The run's "STerms.txt" columns join the statistics when it holds the same samples.
TEST(ChainDiagnostics, AStatisticsFileIsDiagnosedWithItsRunsTermColumns) {
    testing::TempFolder folder;
    folder.Write("SStats.evn", "5 // / \r\n7 // / \r\n6 // / \r\n9 // / \r\n");
    folder.Write("STerms.txt", "sample edge att1:mixed-dyad\r\n1 5 1\r\n2 7 3\r\n3 6 2\r\n4 9 2\r\n");
    const std::string text =
        DiagnoseStatsFile(folder.File("SStats.evn"), "SStats.evn", 1, 2, folder.File("STerms.txt"), "STerms.txt");
    EXPECT_NE(text.find("\r\n2 att1:mixed-dyad 2 "), std::string::npos) << text;
    EXPECT_NE(text.find("\r\n1 edge 2 "), std::string::npos) << text;
    // Other lines than the terms' run: the statistics alone.
    const std::string later =
        DiagnoseStatsFile(folder.File("SStats.evn"), "SStats.evn", 2, 1, folder.File("STerms.txt"), "STerms.txt");
    EXPECT_EQ(later.find("edge"), std::string::npos) << later;
}

}  // namespace
}  // namespace vellamy

/*
 * Tests InfectionNet's sequence stage, which always runs after SpreadInfection on a loaded
 * network. The stage is either EvolveLineages followed by ComputeDistances, or EvolveSequences,
 * which also writes the run's distance line. Results are compared with reference::LiteralInfection
 * run from the same seed. They are also compared with the Jukes-Cantor expectation for two
 * lineages, and with exact distance-file lines for cases whose outcome is fixed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "infect/InfectFixture.h"
#include "io/TextWriter.h"
#include "reference/LiteralInfection.h"
#include "progress/Progress.h"

namespace vellamy {
namespace {

using testing::InfectSettings;

class InfectSequences : public ::testing::Test {
protected:
    // Writes and reads all inputs, including CNet1.txt, into the shared net_, so each call
    // replaces the previous network.
    InfectionNet& Load(const InfectSettings& s, const std::string& cnet) {
        net_ = testing::WriteInputs(folder_, s, cnet);
        net_.ReadInfectionParams();
        net_.LoadNetFile();
        return net_;
    }
    // One run; returns its distance line as written to the file.
    std::string Run(RandomGenerator& rng) {
        net_.SpreadInfection(rng, progress_);
        {
            TextWriter file(folder_.File("PWDist1.txt"), "PWDist1.txt");
            net_.EvolveSequences(file, rng, progress_);
            file.Close();
        }
        return folder_.Read("PWDist1.txt");
    }
    testing::TempFolder folder_;
    InfectionNet net_;
    Progress progress_;
};

// Same seed, same sequences, branch points and distances as the whole-sequence history.
// Infections come both within and beyond 60 time units of the host's own, so some lineages
// branch at the host's infection and others at coalescences.
TEST_F(InfectSequences, GiveTheSameSamplesAsThePlainHistory) {
    int coalesced = 0, branchedAtHost = 0;
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        Load({.Nodes = 25, .EndTime = 400, .Rate = "0.02", .HostSize = static_cast<int>(seed * 5),
              .MutationRate = seed % 3 == 0 ? "0.004" : "0.0005"},
             testing::RandomCNetText(25, 40, 0.25, seed, false, 10));
        RandomGenerator rng(seed), literalRng(seed);
        net_.SpreadInfection(rng, progress_);
        reference::LiteralInfection literal(net_);
        literal.SpreadInfection(literalRng);
        ASSERT_EQ(literal.InfectionOrder, net_.InfectionOrder);

        // Reseeding both generators after the spread starts both sequence stages from one state,
        // so any difference below comes from the sequence code alone.
        rng.Seed(seed);
        literalRng.Seed(seed);
        literal.EvolveSequences(literalRng);
        net_.EvolveLineages(rng, progress_);
        net_.ComputeDistances(progress_);
        // Equal generators after the stage mean both made the same number of draws.
        EXPECT_EQ(rng, literalRng);
        EXPECT_EQ(net_.LineageSource, literal.LineageSource);
        EXPECT_EQ(net_.BranchTime, literal.BranchTime);
        for (int p = 1; p <= net_.InfectedCount; ++p) {
            const int v = net_.InfectionOrder[p];
            const auto& expected = literal.SampledSeq[v];
            ASSERT_EQ(net_.SampledSeq(v), std::vector<std::uint8_t>(expected.begin(), expected.end())) << v;
            // A lineage counts as branching at its host when its branch time equals its infector's
            // infection time. Position 1, the index case, has no infector and is skipped.
            if (p > 1) (net_.BranchTime[v] == net_.InfTime[net_.Infector[v]] ? branchedAtHost : coalesced) += 1;
        }
        EXPECT_EQ(net_.DistanceCounts, literal.DistanceCounts);
        EXPECT_EQ(net_.MeanDistance, literal.MeanDistance);  // integer sums, exact in both
        // The tolerance is relative, 1e-12, with a floor of 1e-300, so a zero variance must match
        // almost exactly.
        EXPECT_NEAR(static_cast<double>(net_.DistanceVariance), static_cast<double>(literal.DistanceVariance),
                    1e-12 * static_cast<double>(literal.DistanceVariance) + 1e-300);
    }
    EXPECT_GT(coalesced, 5);
    EXPECT_GT(branchedAtHost, 5);
}

// Jukes-Cantor, every site rate 1, node 2 infected within 60 time units of node 1: both
// lineages run from time 0 to EndTime apart, so a site differs with probability
// 3/4 (1 - exp(-4/3 * 2 * EndTime * MutationRate)).
TEST_F(InfectSequences, MeanDistanceOfTwoLineagesMatchesJukesCantor) {
    // A rate of 20 over the tie [0, 10] makes the infection of node 2 near certain, and the
    // assertions below guard it.
    Load({.Nodes = 2, .EndTime = 50, .Rate = "20", .MutationRate = "0.01"},
         testing::CNetText({0, 10}, {{1, 2, 0, 10}}));
    RandomGenerator rng(17);
    const int runs = 300;
    double sum = 0;
    for (int k = 0; k < runs; ++k) {
        net_.SpreadInfection(rng, progress_);
        net_.EvolveLineages(rng, progress_);
        net_.ComputeDistances(progress_);
        ASSERT_EQ(net_.InfectedCount, 2);
        ASSERT_EQ(net_.BranchTime[2], 0.0);
        sum += static_cast<double>(net_.MeanDistance);
        EXPECT_EQ(net_.DistanceVariance, 0);
        EXPECT_EQ(net_.DistanceCounts[net_.MaxDistance], 1);
    }
    // Here 2 × 50 × 0.01 = 1, so q = 0.75 × (1 − e^(−4/3)) ≈ 0.552, and 500 sites give a mean near
    // 276. The spread treats each run's distance as binomial over 500 sites. Over 300 runs it is
    // about 0.64, so the allowed gap is about 2.6.
    const double q = 0.75 * (1 - std::exp(-4.0 / 3 * 2 * 50 * 0.01));
    const double expected = 500 * q, spread = std::sqrt(500 * q * (1 - q) / runs);
    EXPECT_NEAR(sum / runs, expected, 4 * spread);
}

TEST_F(InfectSequences, WriteTheDocumentedLines) {
    struct Case {
        std::string name, mutationRate, cnet;
        std::string line;
    };
    // A line holds the mean and variance of the pairwise distances, then the count of pairs at
    // each distance from 0 to the largest. One infected node has no pairs and writes a single 0.
    // Three unmutated sequences give 3 pairs at distance 0.
    const std::vector<Case> cases = {
        {"one infected node", "0.5", testing::CNetText({0, 5}, {}), " 0.00  0.00 0\r\n"},
        {"no mutation, three nodes", "0", testing::CNetText({0, 5}, {{1, 2, 0, 5}, {2, 3, 0, 5}}),
         " 0.00  0.00 3\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load({.Nodes = 3, .Rate = "1000", .MutationRate = c.mutationRate}, c.cnet);
        RandomGenerator rng(1);
        EXPECT_EQ(Run(rng), c.line);
    }
    // Two nodes: variance 0 and a single 1 at the pair's distance.
    Load({.Nodes = 2, .EndTime = 30, .Rate = "1000", .MutationRate = "0.01"},
         testing::CNetText({0, 5}, {{1, 2, 0, 5}}));
    RandomGenerator rng(2);
    const std::string line = Run(rng);
    const int d = net_.MaxDistance;
    ASSERT_GT(d, 0);
    // With one pair at distance d, the mean is d, written 5 wide with 2 decimals. The line then
    // holds d zero counts for distances 0 to d−1 and a 1 at d.
    std::string expected = FormatFixed(d, 5, 2) + "  0.00";
    for (int w = 0; w < d; ++w) expected += " 0";
    EXPECT_EQ(line, expected + " 1\r\n");
}

}  // namespace
}  // namespace vellamy

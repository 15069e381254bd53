// The tie/no-tie step's proposal ratio at the ends of the range, its tie list, and on a larger
// sparse network its long-run means against the single toggle's. Its exact law on 4 and 5
// nodes is tested with the other steps' (MetropolisStepsTest.cpp).
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "net/TStaticSocioNet.h"
#include "random/Random.h"
#include "sim/MetropolisSampler.h"
#include "stats/FullCount.h"
#include "support/ModelBuilder.h"

namespace vellamy {
namespace {

using testing::EmptyNetFor;

// The ratio of the reverse proposal to the move, from the two routes a removal can take (the
// tie list, or the dyad draw that meets a tie) and the one of an addition (the dyad draw,
// alone when there is no tie to draw).
TEST(TieNoTieStep, ProposalRatioAtTheEndsOfTheRange) {
    const std::int64_t dyads = 10;
    auto removal = [&](double e) { return 1 / (2 * e) + 1.0 / (2 * dyads); };
    struct Case {
        bool adding;
        std::int64_t ties;
        double ratio;
    };
    for (const Case& c : {Case{true, 0, removal(1) / (1.0 / dyads)},          // empty: no coin
                          Case{true, 4, removal(5) / (1.0 / (2 * dyads))},
                          Case{true, 9, removal(10) / (1.0 / (2 * dyads))},   // to the complete network
                          Case{false, 1, (1.0 / dyads) / removal(1)},         // back to the empty network
                          Case{false, 5, (1.0 / (2 * dyads)) / removal(5)},
                          Case{false, 10, (1.0 / (2 * dyads)) / removal(10)}})  // from the complete network
        EXPECT_NEAR(std::exp(MetropolisSampler::TieNoTieLogRatio(c.adding, c.ties, dyads)), c.ratio, 1e-12)
            << (c.adding ? "adding at " : "removing at ") << c.ties;
}

// Removals come from the tie list, so on a sparse network most steps are accepted and the
// tie list stays the set of ties, each once, through every kind of change.
TEST(TieNoTieStep, KeepsTheTieListCurrentAndAcceptsMostStepsOnASparseNetwork) {
    const int n = 200;
    const ModelTerms model = testing::StructuralModel(n, std::log(4.0 / (n - 1)), {}, {}, {0.2});
    TStaticSocioNet net = EmptyNetFor(n, model);
    // The step needs no tie index, but one that is on (a double toggle's) is kept current.
    net.Adjacency.EnableTieIndex();
    MetropolisSampler sampler(model);
    RandomGenerator rng(8);
    sampler.TieNoTieSteps(net, rng, 20000);
    std::int64_t accepted = 0;
    sampler.TieNoTieSteps(net, rng, 20000, [&](const MetropolisSampler&) { ++accepted; });
    EXPECT_GT(accepted, 20000 * 8 / 10);
    EXPECT_NEAR(2.0 * static_cast<double>(net.Adjacency.TieCount()) / n, 4.4, 1.0);
    std::map<std::pair<NodeId, NodeId>, int> listed;
    for (std::int64_t s = 0; s < net.Adjacency.TieCount(); ++s) ++listed[net.Adjacency.TieAt(s)];
    std::int64_t ties = 0;
    net.Adjacency.ForEachTie([&](NodeId i, NodeId j) {
        ++ties;
        EXPECT_EQ((listed[{i, j}]), 1) << i << "-" << j;
    });
    EXPECT_EQ(ties, static_cast<std::int64_t>(listed.size()));
}

// Batch means of a long chain: the mean and its standard error from `batches` batch means.
struct MeanAndError {
    double Mean = 0, Error = 0;
};
MeanAndError BatchMeans(const std::vector<double>& x, int batches) {
    const std::size_t size = x.size() / static_cast<std::size_t>(batches);
    std::vector<double> means(static_cast<std::size_t>(batches), 0);
    for (int b = 0; b < batches; ++b) {
        for (std::size_t k = 0; k < size; ++k) means[b] += x[b * size + k];
        means[b] /= static_cast<double>(size);
    }
    double mean = 0, spread = 0;
    for (double m : means) mean += m / batches;
    for (double m : means) spread += (m - mean) * (m - mean);
    return {mean, std::sqrt(spread / (batches - 1) / batches)};
}

// Ties, 2-stars and triangles of the chain every `thin` steps, after a burn-in.
std::vector<std::vector<double>> ChainStatistics(ToggleType type, const ModelTerms& model, int n, int samples,
                                                 int thin, std::uint64_t seed) {
    TStaticSocioNet net = EmptyNetFor(n, model);
    MetropolisSampler sampler(model);
    RandomGenerator rng(seed);
    for (int s = 0; s < 200 * thin; ++s) sampler.Step(type, net, rng);
    std::vector<std::vector<double>> series(3);
    for (int k = 0; k < samples; ++k) {
        for (int s = 0; s < thin; ++s) sampler.Step(type, net, rng);
        const NetworkCounts counts = CountStatistics(net, {2, 0, 3});
        series[0].push_back(static_cast<double>(counts.EdgeCount));
        series[1].push_back(static_cast<double>(counts.StarCounts[2]));
        series[2].push_back(static_cast<double>(counts.PolyCounts[3]));
    }
    return series;
}

TEST(TieNoTieStep, LongChainHasTheSingleTogglesMeans) {
    const int n = 40;
    const ModelTerms model = testing::StructuralModel(n, std::log(4.0 / (n - 1)) + 0.16, {-0.02}, {}, {0.3});
    const auto tnt = ChainStatistics(ToggleType::TieNoTie, model, n, 20000, 200, 31);
    const auto single = ChainStatistics(ToggleType::Single, model, n, 20000, 400, 32);
    const char* names[] = {"ties", "2-stars", "triangles"};
    for (int s = 0; s < 3; ++s) {
        const MeanAndError a = BatchMeans(tnt[s], 40), b = BatchMeans(single[s], 40);
        EXPECT_LT(std::abs(a.Mean - b.Mean), 4 * std::hypot(a.Error, b.Error))
            << names[s] << ": " << a.Mean << " +- " << a.Error << " against " << b.Mean << " +- " << b.Error;
        EXPECT_GT(a.Mean, 0) << names[s];
    }
}

}  // namespace
}  // namespace vellamy

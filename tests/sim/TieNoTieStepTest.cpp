// The tie/no-tie step samples the model's law: on 4 and 5 nodes every network can be
// enumerated, so its frequencies are tested against the exact distribution with a G test, which
// must also reject the chain of a model with one term wrong. Models that sit at the empty or the
// complete network test the proposal ratio where it is special (no tie, one tie, every dyad
// tied). On a larger sparse network its long-run means are those of the single toggle.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "net/TStaticSocioNet.h"
#include "random/Random.h"
#include "sim/MetropolisSampler.h"
#include "stats/FullCount.h"
#include "support/ExactErgm.h"
#include "support/ModelBuilder.h"

namespace vellamy {
namespace {

using testing::DyadList;
using testing::EmptyNetFor;

ModelTerms Model(int n, double edge, std::vector<double> stars, std::vector<double> paths, std::vector<double> polys,
                 bool attribute = false) {
    ModelTerms m = testing::StructuralModel(n, edge, stars, paths, polys, attribute ? 1 : 0);
    if (attribute) {
        m.AttrDyadParams[1] = {0, -0.6, 0.5};
        m.AttrTwoStarParams[1] = {0, 0.2, -0.3, 0.4, -0.5, 0.6};
        m.AttrTriangleParams[1] = {0, -0.4, 0.5, -0.6};
    }
    return m;
}

ModelTerms With(ModelTerms m, const std::function<void(ModelTerms&)>& change) {
    change(m);
    return m;
}

// Frequencies of the networks every `thin` steps, after a burn-in, from the empty network.
std::map<std::uint32_t, std::int64_t> Tally(int n, const ModelTerms& model, const std::vector<int>& attribute,
                                            std::int64_t samples, int thin, std::uint64_t seed) {
    RandomGenerator rng(seed);
    DyadList d(n);
    TStaticSocioNet net = EmptyNetFor(n, model, attribute);
    MetropolisSampler sampler(model);
    std::map<std::uint32_t, std::int64_t> counts;
    sampler.TieNoTieSteps(net, rng, 1000);
    for (std::int64_t k = 0; k < samples; ++k) {
        sampler.TieNoTieSteps(net, rng, thin);
        std::uint32_t mask = 0;
        for (std::size_t t = 0; t < d.dyads.size(); ++t)
            if (net.Adjacency.Tie(d.dyads[t].first, d.dyads[t].second)) mask |= 1u << t;
        ++counts[mask];
    }
    return counts;
}

struct LawCase {
    const char* name;
    int n;
    ModelTerms target;
    ModelTerms mutant;  // one term wrong: must be rejected
    std::vector<int> attribute;
};

void PrintTo(const LawCase& c, std::ostream* os) { *os << c.name; }

class TieNoTieLaw : public ::testing::TestWithParam<LawCase> {};

TEST_P(TieNoTieLaw, MatchesTheExactDistributionAndRejectsAMutant) {
    const LawCase& c = GetParam();
    DyadList d(c.n);
    const TStaticSocioNet valued = EmptyNetFor(c.n, c.target, c.attribute);
    const auto exact = testing::ExactDistribution(d, c.target, valued.Attributes);
    const std::int64_t samples = 20000;
    const int thin = 2 * static_cast<int>(d.dyads.size());
    int df = 0;
    const double g = testing::GStatistic(Tally(c.n, c.target, c.attribute, samples, thin, 12345), exact, samples, df);
    // The 0.999 quantile, with a fifth more for the autocorrelation left after thinning.
    const double threshold = 1.2 * testing::ChiSquareQuantile(df);
    EXPECT_LT(g, threshold) << "df " << df;
    const auto bad = Tally(c.n, c.mutant, c.attribute, samples, thin, 12345);
    const double gBad = testing::GStatistic(bad, exact, samples, df);
    EXPECT_GT(gBad, threshold) << "a sampler with one wrong term passed: df " << df;
}

const std::vector<int> kAttr5 = {1, 0, 1, 1, 0};

INSTANTIATE_TEST_SUITE_P(
    Ergm, TieNoTieLaw,
    ::testing::Values(
        LawCase{"StructuralN4", 4, Model(4, -0.3, {0.4}, {-0.5}, {0.9}),
                With(Model(4, -0.3, {0.4}, {-0.5}, {0.9}), [](ModelTerms& m) { m.PolyParams[3] = -0.9; }), {}},
        LawCase{"StructuralN5", 5, Model(5, -0.5, {0.3}, {-0.3}, {0.8}),
                With(Model(5, -0.5, {0.3}, {-0.3}, {0.8}), [](ModelTerms& m) { m.PathParams[3] = 0; }), {}},
        LawCase{"AttributesN5", 5, Model(5, -0.4, {0.1}, {}, {0.4}, true),
                With(Model(5, -0.4, {0.1}, {}, {0.4}, true), [](ModelTerms& m) { m.AttrDyadParams[1][1] = 0.6; }),
                kAttr5},
        LawCase{"LongerPathsAndCyclesN5", 5, Model(5, -0.2, {0.1}, {0.2, -0.3}, {0.4, 0.6}),
                With(Model(5, -0.2, {0.1}, {0.2, -0.3}, {0.4, 0.6}), [](ModelTerms& m) { m.PolyParams[4] = -0.6; }),
                {}},
        // Nearly all the mass on no tie and one tie: the ratios from and to the empty network.
        LawCase{"FavoursTheEmptyNetworkN4", 4, Model(4, -2.5, {}, {}, {}),
                With(Model(4, -2.5, {}, {}, {}), [](ModelTerms& m) { m.EdgeParam = -2.9; }), {}},
        LawCase{"FavoursTheEmptyNetworkN5", 5, Model(5, -2.0, {-0.3}, {}, {}),
                With(Model(5, -2.0, {-0.3}, {}, {}), [](ModelTerms& m) { m.EdgeParam = -2.3; }), {}},
        // Nearly all the mass on the complete network and its neighbours.
        LawCase{"FavoursTheCompleteNetworkN4", 4, Model(4, 1.5, {}, {}, {0.5}),
                With(Model(4, 1.5, {}, {}, {0.5}), [](ModelTerms& m) { m.EdgeParam = 1.8; }), {}},
        LawCase{"FavoursTheCompleteNetworkN5", 5, Model(5, 2.5, {}, {}, {}),
                With(Model(5, 2.5, {}, {}, {}), [](ModelTerms& m) { m.EdgeParam = 2.9; }), {}}),
    [](const auto& info) { return std::string(info.param.name); });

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
    const ModelTerms model = Model(n, std::log(4.0 / (n - 1)), {}, {}, {0.2});
    TStaticSocioNet net = EmptyNetFor(n, model);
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
    const ModelTerms model = Model(n, std::log(4.0 / (n - 1)) + 0.16, {-0.02}, {}, {0.3});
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

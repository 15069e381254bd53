// The steps sample the model's law: on 4 and 5 nodes every network can be enumerated, so the
// chain's frequencies are tested against the exact ERGM distribution with a G test, and the
// same test must reject a sampler with one term wrong.
#include <gtest/gtest.h>

#include <map>

#include "net/TStaticSocioNet.h"
#include "random/Random.h"
#include "reference/LiteralSteps.h"
#include "support/ExactErgm.h"
#include "support/ModelBuilder.h"

namespace vellamy {
namespace {

using testing::DyadList;

TModelTerms Model(int n, double edge, std::vector<double> stars, std::vector<double> paths, std::vector<double> polys,
                  std::vector<int> attribute = {}, AttrDyadParamRecord dyad = {}, AttrTwoStarParamRecord star = {},
                  AttrTriangleParamRecord tri = {}) {
    TModelTerms m = testing::StructuralModel(n, edge, stars, paths, polys, attribute.empty() ? 0 : 1);
    if (!attribute.empty()) {
        for (int v = 1; v <= n; ++v) m.Attributes[1][v] = static_cast<std::uint8_t>(attribute[v - 1]);
        m.AttrDyadParams[1] = dyad;
        m.AttrTwoStarParams[1] = star;
        m.AttrTriangleParams[1] = tri;
    }
    return m;
}

std::uint32_t Mask(const TStaticSocioNet& net, const DyadList& d) {
    std::uint32_t mask = 0;
    for (std::size_t k = 0; k < d.dyads.size(); ++k)
        if (net.Adjacency.Tie(d.dyads[k].first, d.dyads[k].second)) mask |= 1u << k;
    return mask;
}

struct ChainRun {
    std::map<std::uint32_t, std::int64_t> counts;
    std::int64_t samples = 0;
};

// Runs the chain of `sampler` and tallies the network every `thin` steps.
ChainRun Sample(int n, const TModelTerms& sampler, bool doubleToggle, int startTies, std::int64_t samples, int thin,
                std::uint64_t seed) {
    Random().Seed(seed);
    DyadList d(n);
    TStaticSocioNet net;
    net.SizeFor(n, sampler.AttributeCount);
    net.CopyModel(sampler);
    for (int k = 0; k < startTies; ++k) net.Adjacency.AddTie(d.dyads[k].first, d.dyads[k].second);
    ChainRun run;
    auto step = [&] { doubleToggle ? net.DoubleToggleStep() : net.SingleToggleStep(); };
    for (int s = 0; s < 1000; ++s) step();
    for (std::int64_t k = 0; k < samples; ++k) {
        for (int s = 0; s < thin; ++s) step();
        ++run.counts[Mask(net, d)];
    }
    run.samples = samples;
    return run;
}

struct LawCase {
    const char* name;
    int n;
    TModelTerms target;
    TModelTerms mutant;  // one term wrong: must be rejected
    bool doubleToggle;
    int startTies;
};

class StepLaw : public ::testing::TestWithParam<LawCase> {};

TEST_P(StepLaw, MatchesTheExactDistributionAndRejectsAMutant) {
    const LawCase& c = GetParam();
    DyadList d(c.n);
    const auto exact = testing::ExactDistribution(d, c.target, c.doubleToggle ? c.startTies : -1);
    const std::int64_t samples = 20000;
    const int thin = 2 * static_cast<int>(d.dyads.size());
    int df = 0;

    auto good = Sample(c.n, c.target, c.doubleToggle, c.startTies, samples, thin, 12345);
    double g = testing::GStatistic(good.counts, exact, good.samples, df);
    // The 0.999 quantile, with a fifth more for the autocorrelation left after thinning: a wrong
    // term gives a G tens of times larger.
    const double threshold = 1.2 * testing::ChiSquareQuantile(df);
    EXPECT_LT(g, threshold) << "df " << df;

    auto bad = Sample(c.n, c.mutant, c.doubleToggle, c.startTies, samples, thin, 12345);
    double gBad = testing::GStatistic(bad.counts, exact, bad.samples, df);
    EXPECT_GT(gBad, threshold) << "a sampler with one wrong term passed: df " << df;
}

TModelTerms With(TModelTerms m, const std::function<void(TModelTerms&)>& change) {
    change(m);
    return m;
}

const std::vector<int> kAttr4 = {0, 1, 1, 0};
const std::vector<int> kAttr5 = {1, 0, 1, 1, 0};

INSTANTIATE_TEST_SUITE_P(
    Ergm, StepLaw,
    ::testing::Values(
        LawCase{"StructuralN4", 4, Model(4, -0.3, {0.4}, {-0.5}, {0.9}),
                With(Model(4, -0.3, {0.4}, {-0.5}, {0.9}), [](TModelTerms& m) { m.PolyParams[3] = -0.9; }), false, 0},
        LawCase{"StructuralN5", 5, Model(5, -0.5, {0.3}, {-0.3}, {0.8}),
                With(Model(5, -0.5, {0.3}, {-0.3}, {0.8}), [](TModelTerms& m) { m.PathParams[3] = 0; }), false, 0},
        LawCase{"AttributesN4", 4,
                Model(4, -0.4, {0.2}, {}, {0.5}, kAttr4, {0, -0.8, 0.6}, {0, 0.3, -0.4, 0.5, -0.6, 0.7},
                      {0, -0.5, 0.6, -0.7}),
                With(Model(4, -0.4, {0.2}, {}, {0.5}, kAttr4, {0, -0.8, 0.6}, {0, 0.3, -0.4, 0.5, -0.6, 0.7},
                           {0, -0.5, 0.6, -0.7}),
                     [](TModelTerms& m) { m.AttrTwoStarParams[1][3] = -0.5; }),
                false, 0},
        LawCase{"AttributesN5", 5,
                Model(5, -0.4, {0.1}, {}, {0.4}, kAttr5, {0, -0.6, 0.5}, {0, 0.2, -0.3, 0.4, -0.5, 0.6},
                      {0, -0.4, 0.5, -0.6}),
                With(Model(5, -0.4, {0.1}, {}, {0.4}, kAttr5, {0, -0.6, 0.5}, {0, 0.2, -0.3, 0.4, -0.5, 0.6},
                           {0, -0.4, 0.5, -0.6}),
                     [](TModelTerms& m) { m.AttrDyadParams[1][1] = 0.6; }),
                false, 0},
        LawCase{"LongerPathsAndCyclesN5", 5, Model(5, -0.2, {0.1}, {0.2, -0.3}, {0.4, 0.6}),
                With(Model(5, -0.2, {0.1}, {0.2, -0.3}, {0.4, 0.6}), [](TModelTerms& m) { m.PolyParams[4] = -0.6; }),
                false, 0},
        LawCase{"DoubleToggleN5", 5,
                Model(5, 0, {0.3}, {-0.4}, {1.0}, kAttr5, {0, -0.7, 0.5}, {0, 0.3, -0.3, 0.4, -0.5, 0.6},
                      {0, -0.4, 0.5, -0.6}),
                With(Model(5, 0, {0.3}, {-0.4}, {1.0}, kAttr5, {0, -0.7, 0.5}, {0, 0.3, -0.3, 0.4, -0.5, 0.6},
                           {0, -0.4, 0.5, -0.6}),
                     [](TModelTerms& m) { m.PolyParams[3] = -1.0; }),
                true, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// The fast statistics must not change the chain: same seed, same proposals, same decisions.
TEST(SingleToggleStep, FollowsTheLiteralStepsTrajectory) {
    const std::vector<int> attribute = {1, 0, 0, 1, 1, 0, 1, 0, 0, 1, 1, 0};
    struct Case {
        const char* name;
        TModelTerms model;
        int steps;
    };
    for (const auto& c : std::vector<Case>{
             {"closed forms", Model(12, -1.2, {0.2, -0.1}, {-0.05}, {0.4}, attribute, {0, -0.5, 0.3},
                                    {0, 0.1, -0.2, 0.3, -0.1, 0.2}, {0, -0.3, 0.2, 0.1}), 4000},
             {"no star or poly: attribute dyad terms only", Model(12, -1.0, {}, {0.1}, {}, attribute,
                                                                  {0, -0.5, 0.3}, {0, 5, 5, 5, 5, 5}, {0, 5, 5, 5}),
              2000},
             {"recount", Model(12, -1.0, {0.1}, {0.05, -0.02}, {0.3, 0.2}), 600}}) {
        TStaticSocioNet net;
        net.SizeFor(12, c.model.AttributeCount);
        net.CopyModel(c.model);
        reference::LiteralNet literal(net);
        Random().Seed(4242);
        std::vector<reference::LiteralStepResult> expected;
        for (int s = 0; s < c.steps; ++s) expected.push_back(reference::LiteralSingleToggleStep(literal, c.model));
        Random().Seed(4242);
        for (int s = 0; s < c.steps; ++s) {
            net.SingleToggleStep();
            ASSERT_EQ(net.DyadI, expected[s].i) << c.name << " step " << s;
            ASSERT_EQ(net.DyadJ, expected[s].j) << c.name << " step " << s;
            ASSERT_EQ(net.Toggled == 1, expected[s].toggled) << c.name << " step " << s;
        }
        EXPECT_GT(net.Adjacency.TieCount(), 0) << c.name;
    }
}

TEST(SingleToggleStep, EdgeOnlyModelWithZeroParameterAcceptsEveryProposal) {
    TStaticSocioNet net;
    net.SizeFor(6, 0);
    net.CopyModel(Model(6, 0, {}, {}, {}));
    Random().Seed(1);
    for (int k = 0; k < 200; ++k) {
        const std::int64_t before = net.Adjacency.TieCount();
        net.SingleToggleStep();
        ASSERT_EQ(net.Toggled, 1);
        ASSERT_LT(net.DyadI, net.DyadJ);
        ASSERT_EQ(std::llabs(net.Adjacency.TieCount() - before), 1);
    }
}

TEST(SingleToggleStep, RejectedProposalLeavesTheNetworkAndNamesTheDyad) {
    TStaticSocioNet net;
    net.SizeFor(6, 0);
    net.CopyModel(Model(6, -1e6, {}, {}, {}));  // every addition is refused
    Random().Seed(2);
    for (int k = 0; k < 50; ++k) {
        net.SingleToggleStep();
        ASSERT_EQ(net.Toggled, 0);
        ASSERT_EQ(net.Adjacency.TieCount(), 0);
        ASSERT_GE(net.DyadI, 1);
        ASSERT_LT(net.DyadI, net.DyadJ);
    }
}

TEST(DoubleToggleStep, KeepsTheTieCountAndMovesExactlyOneTie) {
    TStaticSocioNet net;
    net.SizeFor(8, 0);
    net.CopyModel(Model(8, 0, {}, {}, {}));  // no term: every move is accepted
    Random().Seed(3);
    DyadList d(8);
    for (int k = 0; k < 5; ++k) net.Adjacency.AddTie(d.dyads[k].first, d.dyads[k].second);
    for (int step = 0; step < 300; ++step) {
        const std::uint32_t before = Mask(net, d);
        net.DoubleToggleStep();
        ASSERT_EQ(net.Toggled, 1);
        ASSERT_EQ(net.Adjacency.TieCount(), 5);
        const std::uint32_t after = Mask(net, d);
        ASSERT_EQ(__builtin_popcount(before & ~after), 1);
        ASSERT_EQ(__builtin_popcount(after & ~before), 1);
    }
}

TEST(DoubleToggleStep, WithoutAMoveTheStepEndsUnchanged) {
    for (bool complete : {false, true}) {
        TStaticSocioNet net;
        net.SizeFor(4, 0);
        net.CopyModel(Model(4, 0, {}, {}, {}));
        if (complete)
            for (int i = 1; i <= 4; ++i)
                for (int j = i + 1; j <= 4; ++j) net.Adjacency.AddTie(i, j);
        net.DoubleToggleStep();
        EXPECT_EQ(net.Toggled, 0);
        EXPECT_EQ(net.Adjacency.TieCount(), complete ? 6 : 0);
    }
}

}  // namespace
}  // namespace vellamy

// The steps sample the model's law: on 4 and 5 nodes every network can be enumerated, so the
// chain's frequencies are tested against the exact ERGM distribution with a G test, and the
// same test must reject a sampler with one term wrong; for the tie/no-tie step, models that sit
// at the empty or the complete network test the proposal ratio where it is special (no tie, one
// tie, every dyad tied). The single and double toggles follow the literal steps' trajectories
// draw for draw.
#include <gtest/gtest.h>

#include <map>

#include "net/TStaticSocioNet.h"
#include "random/Random.h"
#include "sim/MetropolisSampler.h"
#include "reference/LiteralSteps.h"
#include "support/ExactErgm.h"
#include "support/ModelBuilder.h"

namespace vellamy {
namespace {

using testing::DyadList;
using testing::EmptyNetFor;

// Builds a structural model through testing::StructuralModel with one attribute row when
// `attribute` is set and none otherwise, then fills row 1 of each attribute term with the given
// records. The leading 0 of each record sits in the slot that the parameter reader also leaves at
// zero: an ADYAD line of "1 2" reads as {0, 1, 2}.
ModelTerms Model(int n, double edge, std::vector<double> stars, std::vector<double> paths, std::vector<double> polys,
                  bool attribute = false, AttrDyadParamRecord dyad = {}, AttrTwoStarParamRecord star = {},
                  AttrTriangleParamRecord tri = {}) {
    ModelTerms m = testing::StructuralModel(n, edge, stars, paths, polys, attribute ? 1 : 0);
    if (attribute) {
        m.AttrDyadParams[1] = dyad;
        m.AttrTwoStarParams[1] = star;
        m.AttrTriangleParams[1] = tri;
    }
    return m;
}

// Encodes the network as one integer, with bit k set when dyad k of `d` is tied. Four nodes give 6
// dyads (64 masks) and five give 10 (1024), and the same masks index the exact law. A 32-bit mask
// holds up to 32 dyads, so 8 nodes with their 28 dyads still fit.
std::uint32_t Mask(const TStaticSocioNet& net, const DyadList& d) {
    std::uint32_t mask = 0;
    for (std::size_t k = 0; k < d.dyads.size(); ++k)
        if (net.Adjacency.Tie(d.dyads[k].first, d.dyads[k].second)) mask |= 1u << k;
    return mask;
}

// Tally of a chain: how often each network mask was seen, and how many samples were taken in all.
struct ChainRun {
    std::map<std::uint32_t, std::int64_t> counts;
    std::int64_t samples = 0;
};

// Runs the chain of `model` and tallies the network every `thin` steps.
ChainRun Sample(int n, const ModelTerms& model, const std::vector<int>& attribute, ToggleType type, int startTies,
                std::int64_t samples, int thin, std::uint64_t seed) {
    // The same seed and the same model give the same run, so the target and the mutant chains
    // below differ only through their terms.
    RandomGenerator rng(seed);
    DyadList d(n);
    TStaticSocioNet net = EmptyNetFor(n, model, attribute);
    MetropolisSampler sampler(model);
    // The start ties are the first `startTies` dyads in list order. A double toggle keeps this
    // count, so its exact law is taken over the networks of that count only.
    for (int k = 0; k < startTies; ++k) net.Adjacency.AddTie(d.dyads[k].first, d.dyads[k].second);
    ChainRun run;
    auto step = [&] { sampler.Step(type, net, rng); };
    // 1000 burn-in steps, none of them tallied, so the fixed start network does not weigh on the
    // counts.
    for (int s = 0; s < 1000; ++s) step();
    for (std::int64_t k = 0; k < samples; ++k) {
        for (int s = 0; s < thin; ++s) step();
        ++run.counts[Mask(net, d)];
    }
    run.samples = samples;
    return run;
}

// One distribution check: the model the chain must match, and a mutant with one parameter changed
// that the same G test must reject.
struct LawCase {
    const char* name;
    int n;
    ModelTerms target;
    ModelTerms mutant;  // one term wrong: must be rejected
    std::vector<int> attribute;  // node values of the model's attribute row, if it has one
    ToggleType step = ToggleType::Single;
    int startTies = 0;  // double toggles keep the start's tie count
};

// Shown by its name, not as a dump of its bytes, where GoogleTest names the parameter.
void PrintTo(const LawCase& c, std::ostream* out) { *out << c.name; }

// Each instance runs one LawCase through both chains.
class StepLaw : public ::testing::TestWithParam<LawCase> {};

// Enumerates the exact law over every network, or over those with the start tie count for double
// toggles. Both chains are compared with it and share one threshold.
TEST_P(StepLaw, MatchesTheExactDistributionAndRejectsAMutant) {
    const LawCase& c = GetParam();
    DyadList d(c.n);
    TStaticSocioNet valued = EmptyNetFor(c.n, c.target, c.attribute);
    const bool fixedTies = c.step == ToggleType::Double;
    const auto exact = testing::ExactDistribution(d, c.target, valued.Attributes, fixedTies ? c.startTies : -1);
    const std::int64_t samples = 20000;
    // Two sweeps over the dyads between tallies: 12 steps for 4 nodes and 20 for 5.
    const int thin = 2 * static_cast<int>(d.dyads.size());
    int df = 0;

    auto good = Sample(c.n, c.target, c.attribute, c.step, c.startTies, samples, thin, 12345);
    // GStatistic reports the degrees of freedom through `df`, and the threshold is then built on
    // them.
    double g = testing::GStatistic(good.counts, exact, good.samples, df);
    // The 0.999 quantile, with a fifth more for the autocorrelation left after thinning: a wrong
    // term gives a G tens of times larger.
    const double threshold = 1.2 * testing::ChiSquareQuantile(df);
    EXPECT_LT(g, threshold) << "df " << df;

    // Same seed and same start as the good chain, but the mutant's terms decide the moves. Its
    // counts are still held to the target's exact law.
    auto bad = Sample(c.n, c.mutant, c.attribute, c.step, c.startTies, samples, thin, 12345);
    double gBad = testing::GStatistic(bad.counts, exact, bad.samples, df);
    EXPECT_GT(gBad, threshold) << "a sampler with one wrong term passed: df " << df;
}

// Takes a copy of the model and applies one edit, so a mutant is written as the target plus one
// change.
ModelTerms With(ModelTerms m, const std::function<void(ModelTerms&)>& change) {
    change(m);
    return m;
}

// One node value for each of 4 and 5 nodes, for the model's single attribute row.
const std::vector<int> kAttr4 = {0, 1, 1, 0};
const std::vector<int> kAttr5 = {1, 0, 1, 1, 0};

// Each mutant changes one parameter of its target. The double-toggle case keeps 4 ties with the
// edge parameter at 0, because with a fixed tie count the edge term adds the same amount to every
// network. The test's name is the case's name.
INSTANTIATE_TEST_SUITE_P(
    Ergm, StepLaw,
    ::testing::Values(
        LawCase{"StructuralN4", 4, Model(4, -0.3, {0.4}, {-0.5}, {0.9}),
                With(Model(4, -0.3, {0.4}, {-0.5}, {0.9}), [](ModelTerms& m) { m.PolyParams[3] = -0.9; }), {}},
        LawCase{"StructuralN5", 5, Model(5, -0.5, {0.3}, {-0.3}, {0.8}),
                With(Model(5, -0.5, {0.3}, {-0.3}, {0.8}), [](ModelTerms& m) { m.PathParams[3] = 0; }), {}},
        LawCase{"AttributesN4", 4,
                Model(4, -0.4, {0.2}, {}, {0.5}, true, {0, -0.8, 0.6}, {0, 0.3, -0.4, 0.5, -0.6, 0.7},
                      {0, -0.5, 0.6, -0.7}),
                With(Model(4, -0.4, {0.2}, {}, {0.5}, true, {0, -0.8, 0.6}, {0, 0.3, -0.4, 0.5, -0.6, 0.7},
                           {0, -0.5, 0.6, -0.7}),
                     [](ModelTerms& m) { m.AttrTwoStarParams[1][3] = -0.5; }),
                kAttr4},
        LawCase{"AttributesN5", 5,
                Model(5, -0.4, {0.1}, {}, {0.4}, true, {0, -0.6, 0.5}, {0, 0.2, -0.3, 0.4, -0.5, 0.6},
                      {0, -0.4, 0.5, -0.6}),
                With(Model(5, -0.4, {0.1}, {}, {0.4}, true, {0, -0.6, 0.5}, {0, 0.2, -0.3, 0.4, -0.5, 0.6},
                           {0, -0.4, 0.5, -0.6}),
                     [](ModelTerms& m) { m.AttrDyadParams[1][1] = 0.6; }),
                kAttr5},
        LawCase{"LongerPathsAndCyclesN5", 5, Model(5, -0.2, {0.1}, {0.2, -0.3}, {0.4, 0.6}),
                With(Model(5, -0.2, {0.1}, {0.2, -0.3}, {0.4, 0.6}), [](ModelTerms& m) { m.PolyParams[4] = -0.6; }),
                {}},
        LawCase{"DoubleToggleN5", 5,
                Model(5, 0, {0.3}, {-0.4}, {1.0}, true, {0, -0.7, 0.5}, {0, 0.3, -0.3, 0.4, -0.5, 0.6},
                      {0, -0.4, 0.5, -0.6}),
                With(Model(5, 0, {0.3}, {-0.4}, {1.0}, true, {0, -0.7, 0.5}, {0, 0.3, -0.3, 0.4, -0.5, 0.6},
                           {0, -0.4, 0.5, -0.6}),
                     [](ModelTerms& m) { m.PolyParams[3] = -1.0; }),
                kAttr5, ToggleType::Double, 4},
        LawCase{"TieNoTieStructuralN4", 4, Model(4, -0.3, {0.4}, {-0.5}, {0.9}),
                With(Model(4, -0.3, {0.4}, {-0.5}, {0.9}), [](ModelTerms& m) { m.PolyParams[3] = -0.9; }), {},
                ToggleType::TieNoTie},
        LawCase{"TieNoTieStructuralN5", 5, Model(5, -0.5, {0.3}, {-0.3}, {0.8}),
                With(Model(5, -0.5, {0.3}, {-0.3}, {0.8}), [](ModelTerms& m) { m.PathParams[3] = 0; }), {},
                ToggleType::TieNoTie},
        LawCase{"TieNoTieAttributesN5", 5,
                Model(5, -0.4, {0.1}, {}, {0.4}, true, {0, -0.6, 0.5}, {0, 0.2, -0.3, 0.4, -0.5, 0.6},
                      {0, -0.4, 0.5, -0.6}),
                With(Model(5, -0.4, {0.1}, {}, {0.4}, true, {0, -0.6, 0.5}, {0, 0.2, -0.3, 0.4, -0.5, 0.6},
                           {0, -0.4, 0.5, -0.6}),
                     [](ModelTerms& m) { m.AttrDyadParams[1][1] = 0.6; }),
                kAttr5, ToggleType::TieNoTie},
        LawCase{"TieNoTieLongerPathsAndCyclesN5", 5, Model(5, -0.2, {0.1}, {0.2, -0.3}, {0.4, 0.6}),
                With(Model(5, -0.2, {0.1}, {0.2, -0.3}, {0.4, 0.6}), [](ModelTerms& m) { m.PolyParams[4] = -0.6; }),
                {}, ToggleType::TieNoTie},
        // Nearly all the mass on no tie and one tie: the ratios from and to the empty network.
        LawCase{"TieNoTieFavoursTheEmptyNetworkN4", 4, Model(4, -2.5, {}, {}, {}),
                With(Model(4, -2.5, {}, {}, {}), [](ModelTerms& m) { m.EdgeParam = -2.9; }), {}, ToggleType::TieNoTie},
        LawCase{"TieNoTieFavoursTheEmptyNetworkN5", 5, Model(5, -2.0, {-0.3}, {}, {}),
                With(Model(5, -2.0, {-0.3}, {}, {}), [](ModelTerms& m) { m.EdgeParam = -2.3; }), {},
                ToggleType::TieNoTie},
        // Nearly all the mass on the complete network and its neighbours.
        LawCase{"TieNoTieFavoursTheCompleteNetworkN4", 4, Model(4, 1.5, {}, {}, {0.5}),
                With(Model(4, 1.5, {}, {}, {0.5}), [](ModelTerms& m) { m.EdgeParam = 1.8; }), {},
                ToggleType::TieNoTie},
        LawCase{"TieNoTieFavoursTheCompleteNetworkN5", 5, Model(5, 2.5, {}, {}, {}),
                With(Model(5, 2.5, {}, {}, {}), [](ModelTerms& m) { m.EdgeParam = 2.9; }), {},
                ToggleType::TieNoTie}),
    [](const auto& info) { return std::string(info.param.name); });

// The fast statistics must not change the chain: same seed, same proposals, same decisions.
struct TrajectoryCase {
    // Shown through SCOPED_TRACE when a step differs.
    const char* name;
    ModelTerms model;
    // Number of steps compared draw for draw.
    int steps;
};

// A hub of 19 ties (more than the 16 a short neighbour list holds) and a sprinkle of others.
TStaticSocioNet HubNet(int n, const ModelTerms& model, const std::vector<int>& attribute) {
    // Node 1 is tied to nodes 2..20, which is 19 ties, so the net needs at least 20 nodes. Dyads
    // drawn by a generator seeded at 99 are then added until the net holds 40 ties.
    TStaticSocioNet net = EmptyNetFor(n, model, attribute);
    for (int v = 2; v <= 20; ++v) net.Adjacency.AddTie(1, v);
    RandomGenerator rng(99);
    while (net.Adjacency.TieCount() < 40) {
        const auto [i, j] = net.PickRandomDyad(rng);
        net.Adjacency.AddTie(i, j);
    }
    return net;
}

// The net is taken by value. The literal reference copy and the sampler then start from the same
// network and from two generators with the same seed.
void ExpectSameTrajectory(const TrajectoryCase& c, TStaticSocioNet net, bool doubleToggle) {
    SCOPED_TRACE(c.name);
    // The reference copy is built with the model's largest star, path and poly orders.
    reference::LiteralNet literal(net, {c.model.MaxStar, c.model.MaxPath, c.model.MaxPoly});
    RandomGenerator literalDraws(4242), draws(4242);
    MetropolisSampler sampler(c.model);
    int toggled = 0;
    for (int s = 0; s < c.steps; ++s) {
        // The reference step runs first on its own generator. The sampler must then propose the
        // same dyad and reach the same accept decision.
        const auto expected = doubleToggle ? reference::LiteralDoubleToggleStep(literal, c.model, literalDraws)
                                           : reference::LiteralSingleToggleStep(literal, c.model, literalDraws);
        doubleToggle ? sampler.DoubleToggleStep(net, draws) : sampler.SingleToggleStep(net, draws);
        ASSERT_EQ(sampler.DyadI, expected.i) << "step " << s;
        ASSERT_EQ(sampler.DyadJ, expected.j) << "step " << s;
        // Toggled is compared as 1 or not 1 against the reference's true or false.
        ASSERT_EQ(sampler.Toggled == 1, expected.toggled) << "step " << s;
        toggled += sampler.Toggled;
    }
    // Equal generators at the end mean both sides drew the same number of values, not only the
    // same proposals.
    ASSERT_TRUE(draws == literalDraws);
    // More than one step in 50 must toggle, for example over 80 of 4000, so that a run of
    // rejections alone cannot pass.
    EXPECT_GT(toggled, c.steps / 50);
    // Nodes are numbered 1..NodeCount, and every dyad i < j must end the same on both sides.
    for (int i = 1; i < net.NodeCount; ++i)
        for (int j = i + 1; j <= net.NodeCount; ++j) ASSERT_EQ(net.Adjacency.Tie(i, j), literal.Tie(i, j));
}

// Twelve nodes, with the attribute given one value per node.
TEST(SingleToggleStep, FollowsTheLiteralStepsTrajectory) {
    const std::vector<int> attribute = {1, 0, 0, 1, 1, 0, 1, 0, 0, 1, 1, 0};
    for (const auto& c : std::vector<TrajectoryCase>{
             {"closed forms", Model(12, -1.2, {0.2, -0.1}, {-0.05}, {0.4}, true, {0, -0.5, 0.3},
                                    {0, 0.1, -0.2, 0.3, -0.1, 0.2}, {0, -0.3, 0.2, 0.1}), 4000},
             {"no star or poly: attribute dyad terms only", Model(12, -1.0, {}, {0.1}, {}, true,
                                                                  {0, -0.5, 0.3}, {0, 5, 5, 5, 5, 5}, {0, 5, 5, 5}),
              2000},
             {"recount", Model(12, -1.0, {0.1}, {0.05, -0.02}, {0.3, 0.2}), 600}})
        ExpectSameTrajectory(c, EmptyNetFor(12, c.model, attribute), false);
}

TEST(SingleToggleStep, FollowsTheLiteralStepsTrajectoryAroundAHub) {
    std::vector<int> attribute(30);
    // v*7 mod 3 is 0 only when v is a multiple of 3, so 10 of the 30 values are 1.
    for (int v = 0; v < 30; ++v) attribute[v] = (v * 7) % 3 == 0;
    for (const auto& c : std::vector<TrajectoryCase>{
             {"closed forms", Model(30, -2.5, {0.05, -0.01}, {-0.01}, {0.3}, true, {0, -0.4, 0.2},
                                    {0, 0.1, -0.1, 0.1, -0.1, 0.1}, {0, -0.2, 0.1, 0.1}), 3000},
             {"recount", Model(30, -2.5, {0.05}, {0.01, -0.005}, {0.3, 0.1}, true, {0, -0.4, 0.2},
                               {0, 0.1, -0.1, 0.1, -0.1, 0.1}, {0, -0.2, 0.1, 0.1}), 300}})
        ExpectSameTrajectory(c, HubNet(30, c.model, attribute), false);
}

TEST(DoubleToggleStep, FollowsTheLiteralStepsTrajectoryAroundAHub) {
    std::vector<int> attribute(30);
    // v*5 mod 4 equals v mod 4, so the values at v = 1, 5, ..., 29 are 1, which is 8 of 30.
    for (int v = 0; v < 30; ++v) attribute[v] = (v * 5) % 4 == 1;
    for (const auto& c : std::vector<TrajectoryCase>{
             {"closed forms", Model(30, 0, {0.05, -0.01}, {-0.01}, {0.3}, true, {0, -0.4, 0.2},
                                    {0, 0.1, -0.1, 0.1, -0.1, 0.1}, {0, -0.2, 0.1, 0.1}), 3000},
             {"no structural term", Model(30, 0, {}, {}, {}, true, {0, -0.4, 0.2}, {0, 0.1, -0.1, 0.1, -0.1, 0.1},
                                          {0, -0.2, 0.1, 0.1}), 1000},
             {"recount", Model(30, 0, {0.05}, {0.01, -0.005}, {0.3, 0.1}, true, {0, -0.4, 0.2},
                               {0, 0.1, -0.1, 0.1, -0.1, 0.1}, {0, -0.2, 0.1, 0.1}), 300}})
        ExpectSameTrajectory(c, HubNet(30, c.model, attribute), true);
}

// An edge-only model with parameter 0 gives every proposal a ratio of 1, so each step is accepted
// and adds or removes exactly one tie.
TEST(SingleToggleStep, EdgeOnlyModelWithZeroParameterAcceptsEveryProposal) {
    TStaticSocioNet net = EmptyNetFor(6, Model(6, 0, {}, {}, {}));
    MetropolisSampler sampler(Model(6, 0, {}, {}, {}));
    RandomGenerator rng(1);
    for (int k = 0; k < 200; ++k) {
        const std::int64_t before = net.Adjacency.TieCount();
        sampler.SingleToggleStep(net, rng);
        ASSERT_EQ(sampler.Toggled, 1);
        ASSERT_LT(sampler.DyadI, sampler.DyadJ);
        ASSERT_EQ(std::llabs(net.Adjacency.TieCount() - before), 1);
    }
}

// From the empty network every proposal is an addition, and an edge parameter of -1e6 gives it a
// weight of exp(-1e6), which is 0 in double. The step must still report the dyad it proposed, with
// nodes counted from 1 and DyadI below DyadJ.
TEST(SingleToggleStep, RejectedProposalLeavesTheNetworkAndNamesTheDyad) {
    TStaticSocioNet net = EmptyNetFor(6, Model(6, 0, {}, {}, {}));
    MetropolisSampler sampler(Model(6, -1e6, {}, {}, {}));  // every addition is refused
    RandomGenerator rng(2);
    for (int k = 0; k < 50; ++k) {
        sampler.SingleToggleStep(net, rng);
        ASSERT_EQ(sampler.Toggled, 0);
        ASSERT_EQ(net.Adjacency.TieCount(), 0);
        ASSERT_GE(sampler.DyadI, 1);
        ASSERT_LT(sampler.DyadI, sampler.DyadJ);
    }
}

// Eight nodes have 28 dyads, so the masks fit in 32 bits. With no terms every move is accepted.
TEST(DoubleToggleStep, KeepsTheTieCountAndMovesExactlyOneTie) {
    TStaticSocioNet net = EmptyNetFor(8, Model(8, 0, {}, {}, {}));
    MetropolisSampler sampler(Model(8, 0, {}, {}, {}));  // no term: every move is accepted
    RandomGenerator rng(3);
    DyadList d(8);
    for (int k = 0; k < 5; ++k) net.Adjacency.AddTie(d.dyads[k].first, d.dyads[k].second);
    for (int step = 0; step < 300; ++step) {
        const std::uint32_t before = Mask(net, d);
        sampler.DoubleToggleStep(net, rng);
        ASSERT_EQ(sampler.Toggled, 1);
        ASSERT_EQ(net.Adjacency.TieCount(), 5);
        const std::uint32_t after = Mask(net, d);
        // Exactly one tie was removed (set before and clear after) and exactly one was added
        // (clear before and set after).
        ASSERT_EQ(__builtin_popcount(before & ~after), 1);
        ASSERT_EQ(__builtin_popcount(after & ~before), 1);
    }
}

// On 4 nodes, the empty network has no tie to move and the complete one (6 ties) has no free dyad
// to move it to.
TEST(DoubleToggleStep, WithoutAMoveTheStepEndsUnchanged) {
    for (bool complete : {false, true}) {
        TStaticSocioNet net = EmptyNetFor(4, Model(4, 0, {}, {}, {}));
        MetropolisSampler sampler(Model(4, 0, {}, {}, {}));
        RandomGenerator rng(4);
        if (complete)
            for (int i = 1; i <= 4; ++i)
                for (int j = i + 1; j <= 4; ++j) net.Adjacency.AddTie(i, j);
        // A copy of the generator, so the test can show that the step drew nothing.
        const RandomGenerator before = rng;
        sampler.DoubleToggleStep(net, rng);
        EXPECT_EQ(sampler.Toggled, 0);
        EXPECT_TRUE(rng == before);  // no move, no draw
        EXPECT_EQ(net.Adjacency.TieCount(), complete ? 6 : 0);
    }
}

}  // namespace
}  // namespace vellamy

// The steps weigh the terms by ergm's names: on 5 nodes every network is enumerated, so the
// chain of edges + gwesp + gwdegree + nodematch is held to its exact law with a G test (as the
// parameter-file models are in MetropolisStepsTest.cpp), and the same test must reject a chain
// with one term wrong. Through the chain the tracked histograms must equal a recount.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "net/TStaticSocioNet.h"
#include "random/Random.h"
#include "sim/MetropolisSampler.h"
#include "stats/SharedPartnerTerms.h"
#include "stats/TermList.h"
#include "support/ExactErgm.h"
#include "support/ModelBuilder.h"

namespace vellamy {
namespace {

using testing::DyadList;

// A term named as ParseTermName reads it, for example "gwesp:0.25", with the coefficient that
// weighs its count.
struct ErgmNamedTerm {
    const char* Name;
    double Coefficient;
};
using ErgmNamedModel = std::vector<ErgmNamedTerm>;

// One value per node of the 5-node networks, read as the model's attribute row.
const std::vector<int> kNamedLawAttribute = {1, 0, 1, 1, 0};
constexpr double kNamedLawEdge = -0.6;

// An empty network on `n` nodes that carries kNamedLawAttribute in one attribute row. The
// structural model has no terms and an edge parameter of 0.
TStaticSocioNet NamedLawNet(int n) {
    return testing::EmptyNetFor(n, testing::StructuralModel(n, 0, {}, {}, {}, 1), kNamedLawAttribute);
}

// exp(edge * ties + sum of the named terms' coefficients times their full counts), over every
// network (or those of `tieCount` ties), normalised.
std::vector<double> NamedModelLaw(const DyadList& d, const ErgmNamedModel& model, int tieCount) {
    // Each name is parsed once and dereferenced without a check, so every name in a case must
    // parse.
    std::vector<TermId> terms;
    for (const ErgmNamedTerm& term : model) terms.push_back(*ParseTermName(term.Name));
    // One entry per network mask: 2^10 = 1024 for 5 nodes. Networks left out by `tieCount` keep
    // weight 0.
    std::vector<double> law(std::size_t(1) << d.dyads.size(), 0.0);
    double total = 0;
    for (std::uint32_t mask = 0; mask < law.size(); ++mask) {
        TStaticSocioNet net = NamedLawNet(d.n);
        for (std::size_t k = 0; k < d.dyads.size(); ++k)
            if (mask >> k & 1) net.Adjacency.AddTie(d.dyads[k].first, d.dyads[k].second);
        const auto ties = net.Adjacency.TieCount();
        // With 5 fixed ties, only the C(10,5) = 252 networks of that count get a weight.
        if (tieCount >= 0 && ties != tieCount) continue;
        double weight = kNamedLawEdge * static_cast<double>(ties);
        const std::vector<TermValue> values = CountTerms(net, terms);
        // AsReal turns each term's counted value into the real number that its coefficient
        // multiplies.
        for (std::size_t t = 0; t < terms.size(); ++t) weight += model[t].Coefficient * AsReal(terms[t], values[t]);
        law[mask] = std::exp(weight);
        total += law[mask];
    }
    // Normalised over the kept networks only, so the law sums to 1 whatever `tieCount` selects.
    for (double& p : law) p /= total;
    return law;
}

struct NamedChain {
    std::map<std::uint32_t, std::int64_t> Counts;
    bool TrackedAsRecounted = true;
};

NamedChain RunNamedChain(const DyadList& d, const ErgmNamedModel& model, ToggleType type, int startTies,
                         std::int64_t samples, int thin, std::uint64_t seed) {
    TStaticSocioNet net = NamedLawNet(d.n);
    for (int k = 0; k < startTies; ++k) net.Adjacency.AddTie(d.dyads[k].first, d.dyads[k].second);
    // The edge parameter is 0 for a double toggle because the tie count never changes, so the edge
    // term would weigh every reachable network alike.
    MetropolisSampler sampler(testing::StructuralModel(d.n, type == ToggleType::Double ? 0 : kNamedLawEdge, {}, {}, {}, 1));
    for (const ErgmNamedTerm& term : model) sampler.NetworkTerms.Add(*ParseTermName(term.Name), term.Coefficient, d.n);
    // Called after the start ties are in place, so that whatever Start derives comes from the
    // start network.
    sampler.NetworkTerms.Start(net);
    RandomGenerator rng(seed);
    NamedChain chain;
    for (int s = 0; s < 1000; ++s) sampler.Step(type, net, rng);
    for (std::int64_t k = 0; k < samples; ++k) {
        for (int s = 0; s < thin; ++s) sampler.Step(type, net, rng);
        std::uint32_t mask = 0;
        for (std::size_t e = 0; e < d.dyads.size(); ++e)
            if (net.Adjacency.Tie(d.dyads[e].first, d.dyads[e].second)) mask |= 1u << e;
        ++chain.Counts[mask];
        // On every 97th sample, the edgewise shared-partner histogram tracked through the chain's
        // toggles is compared with a count from scratch.
        if (k % 97 == 0) {
            const HistogramTracker& h = sampler.NetworkTerms.Histograms();
            const SharedPartnerHistograms recount = CountSharedPartners(net);
            std::vector<std::int64_t> tracked = h.EdgewiseCounts();
            // Both vectors are padded with zeros to the longer length, so two histograms that
            // differ only in trailing empty bins compare equal.
            tracked.resize(std::max(tracked.size(), recount.Edgewise.size()), 0);
            std::vector<std::int64_t> counted = recount.Edgewise;
            counted.resize(tracked.size(), 0);
            // Once a comparison fails, the flag stays false for the rest of the chain.
            chain.TrackedAsRecounted = chain.TrackedAsRecounted && tracked == counted;
        }
    }
    return chain;
}

struct NamedLawCase {
    const char* Label;
    ToggleType Step;
    int StartTies;  // a double toggle keeps it
    ErgmNamedModel Target, Mutant;
};

void PrintTo(const NamedLawCase& c, std::ostream* out) { *out << c.Label; }

class NamedTermStepLaw : public ::testing::TestWithParam<NamedLawCase> {};

TEST_P(NamedTermStepLaw, MatchesTheExactDistributionAndRejectsAMutant) {
    const NamedLawCase& c = GetParam();
    const DyadList d(5);
    // -1 asks for the law over every network. A double toggle's law covers only the networks with
    // its start tie count.
    const int fixedTies = c.Step == ToggleType::Double ? c.StartTies : -1;
    const std::vector<double> exact = NamedModelLaw(d, c.Target, fixedTies);
    const std::int64_t samples = 20000;
    const int thin = 2 * static_cast<int>(d.dyads.size());
    int df = 0;
    // The mutant chain below reuses seed 2026, so only the changed term separates the two runs.
    const NamedChain good = RunNamedChain(d, c.Target, c.Step, c.StartTies, samples, thin, 2026);
    const double g = testing::GStatistic(good.Counts, exact, samples, df);
    const double threshold = 1.2 * testing::ChiSquareQuantile(df);
    EXPECT_LT(g, threshold) << "df " << df;
    EXPECT_TRUE(good.TrackedAsRecounted);
    const NamedChain bad = RunNamedChain(d, c.Mutant, c.Step, c.StartTies, samples, thin, 2026);
    EXPECT_GT(testing::GStatistic(bad.Counts, exact, samples, df), threshold) << "a wrong model passed: df " << df;
}

// Shared by every case. Each mutant changes one coefficient or the gwesp decay.
const ErgmNamedModel kNamedLawModel = {{"gwesp:0.25", 0.7}, {"gwdegree:0.5", -0.8}, {"nodematch:att1", 0.9}};

// Each step type is held to the same law. The double-toggle case starts from 5 ties, the first
// five dyads in list order.
INSTANTIATE_TEST_SUITE_P(
    Ergm, NamedTermStepLaw,
    ::testing::Values(
        NamedLawCase{"TieNoTie", ToggleType::TieNoTie, 0, kNamedLawModel,
                     {{"gwesp:0.25", 0.7}, {"gwdegree:0.5", -0.8}, {"nodematch:att1", 0.3}}},
        // The decay is the model: gwesp of another decay is another law.
        NamedLawCase{"TieNoTieWrongDecay", ToggleType::TieNoTie, 0, kNamedLawModel,
                     {{"gwesp:2", 0.7}, {"gwdegree:0.5", -0.8}, {"nodematch:att1", 0.9}}},
        NamedLawCase{"SingleToggle", ToggleType::Single, 0, kNamedLawModel,
                     {{"gwesp:0.25", 0.7}, {"gwdegree:0.5", 0.0}, {"nodematch:att1", 0.9}}},
        NamedLawCase{"DoubleToggle", ToggleType::Double, 5, kNamedLawModel,
                     {{"gwesp:0.25", 0.0}, {"gwdegree:0.5", -0.8}, {"nodematch:att1", 0.9}}}),
    [](const ::testing::TestParamInfo<NamedLawCase>& info) { return std::string(info.param.Label); });

}  // namespace
}  // namespace vellamy

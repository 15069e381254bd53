// The terms by ergm's names in the term list: their names read back as themselves, arguments out
// of range are no term, CountTerms gives each term's full count, and the pseudo-likelihood's
// column (the change of adding the tie) agrees with the change statistic.
#include <gtest/gtest.h>

#include "io/Errors.h"
#include "stats/ErgmTermTable.h"
#include "stats/NetworkShapes.h"
#include "stats/ReferenceNetworks.h"
#include "stats/TermList.h"

namespace vellamy {
namespace {

// Each new term name, plus extra arguments at the edges of their ranges, must parse and print back
// unchanged. None of these terms is weighed by the sampler or is a log-regression column, while
// the older names checked below are both.
TEST(ErgmTermList, NamesReadBackAsThemselves) {
    std::vector<std::string> names = testing::NewTermNames();
    names.insert(names.end(), {"degree:0", "esp:12", "nodemix:att2:0-1", "nodefactor:att3", "gwdegree:1e-05"});
    for (const std::string& name : names) {
        const auto term = ParseTermName(name);
        ASSERT_TRUE(term) << name;
        EXPECT_EQ(TermName(*term), name);
        EXPECT_FALSE(SamplerWeighs(*term)) << name;
        EXPECT_FALSE(IsLogRegColumn(*term)) << name;
        // Only names starting with "gw" or "altkstar" should be real-valued; degree, esp, dsp,
        // isolates and the attribute-mix terms should give integers.
        const bool real = name.starts_with("gw") || name.starts_with("altkstar");
        EXPECT_EQ(HasRealValue(*term), real) << name;
        EXPECT_TRUE(HasNetworkChange(*term)) << name;
    }
    // Spaces around the commas are skipped, so this list of three names gives three terms.
    EXPECT_EQ(ParseTermList("edge, gwesp:0.25 ,nodematch:att1").size(), 3u);
    for (const char* old : {"edge", "star2", "triangle", "att1:mixed-dyad"}) {
        EXPECT_TRUE(SamplerWeighs(*ParseTermName(old))) << old;
        EXPECT_TRUE(IsLogRegColumn(*ParseTermName(old))) << old;
    }
}

TEST(ErgmTermList, ArgumentsOutOfRangeAreNoTerm) {
    // Each of these names must parse to no term: a decay that is zero, negative, NaN or infinite;
    // an alternating weight below 1; a fractional or negative count; an argument on isolates; a
    // malformed attribute such as att0 or att01; a nodemix pair given as 1-0 or 0-0.
    for (const char* name : {"gwesp:0", "gwesp:-0.25", "gwesp:", "gwesp:abc", "gwesp:nan", "gwesp:inf", "gwdsp:0",
                             "gwdegree:-1", "altkstar:0.999", "altkstar:0", "degree:-1", "degree:1.5", "esp:x",
                             "dsp:-2", "isolates:1", "nodematch:att0", "nodematch:att", "nodematch:1",
                             "nodefactor:att01", "nodemix:att1", "nodemix:att1:1-0", "nodemix:att1:0-0", "gwesp"})
        EXPECT_FALSE(ParseTermName(name)) << name;
    // Inside a list, a bad name throws instead, and the message must spell out the decay forms
    // with their range.
    try {
        ParseTermList("edge,gwesp:0");
        ADD_FAILURE() << "gwesp:0 is no term";
    } catch (const VellamyError& error) {
        EXPECT_NE(error.Message().find("gwesp:a, gwdsp:a, gwdegree:a (a decay above 0)"), std::string::npos)
            << error.Message();
    }
    // The same term twice is refused, but the same term with another decay counts as a second
    // term.
    EXPECT_THROW(ParseTermList("gwesp:0.25,gwesp:0.25"), VellamyError);
    EXPECT_EQ(ParseTermList("gwesp:0.25,gwesp:0.5").size(), 2u);
}

TEST(ErgmTermList, CountTermsGivesEachFullCount) {
    // Terms on a second attribute row are left out.
    std::vector<TermId> terms;
    for (const std::string& name : testing::NewTermNames())
        if (name.find("att2") == std::string::npos) terms.push_back(*ParseTermName(name));
    for (const std::string network : {"r30", "mesa"}) {
        const TStaticSocioNet net = testing::ReferenceNetwork(network);
        // CountTerms returns one value per term, in the order of terms.
        const std::vector<TermValue> values = CountTerms(net, terms);
        for (std::size_t t = 0; t < terms.size(); ++t) {
            const std::string name = TermName(terms[t]);
            // The same functions: the same real, exactly.
            EXPECT_EQ(AsReal(terms[t], values[t]), testing::ErgmTermNamed(name).Count(net)) << name << " on " << network;
        }
    }
}

TEST(ErgmTermList, NetworkColumnsAreTheChangesOfAddingTheTie) {
    for (const auto& [netName, net] : testing::OracleNets(10)) {
        const SharedPartnerCache dyads(net), ties(net, PartnerScope::Ties);
        for (const std::string& name : testing::NewTermNames()) {
            const TermId term = *ParseTermName(name);
            // Only terms with a network change have a column to compare.
            if (!HasNetworkChange(term)) continue;
            const auto reference = testing::ErgmTermNamed(name);
            const auto weights = TermWeights(term, net.NodeCount);
            for (NodeId i = 1; i < net.NodeCount; ++i)
                for (NodeId j = i + 1; j <= net.NodeCount; ++j) {
                    // Change toggles the dyad, so on a tie it is the change of removing it. Its
                    // negation is the change of adding it: a removal change of -2 gives an added
                    // change of 2.
                    const double change = reference.Change(net, dyads, i, j);
                    const double added = net.Adjacency.Tie(i, j) ? -change : change;
                    // Terms that need every dyad's shared partners get the dyad cache. The others
                    // get the cache of ties, which the dyadwise functions would refuse.
                    const SharedPartnerCache& partners = NeedsDyadPartners(term) ? dyads : ties;
                    // A term without a weight table passes a null pointer.
                    const double column = AddTieChange(term, net, partners, weights ? &*weights : nullptr, i, j);
                    // The real-valued ones are the same sum of powers in another order.
                    if (HasRealValue(term))
                        ASSERT_NEAR(column, added, 1e-12 * (1 + std::fabs(added)))
                            << name << " on " << netName << " at " << i << "-" << j;
                    else
                        ASSERT_EQ(column, added)
                        << name << " on " << netName << " at " << i << "-" << j;
                }
        }
    }
}

}  // namespace
}  // namespace vellamy

// The full counts of the degree, shared-partner and attribute-mix terms: hand-worked fixtures,
// the plain counts of the reference on many networks, ergm 4.6.0's summary() values, and the
// identity of the alternating k-star with gwdegree.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "io/Errors.h"
#include "stats/ErgmTermTable.h"
#include "stats/NetworkShapes.h"
#include "stats/ReferenceNetworks.h"

namespace vellamy {
namespace {

using testing::ErgmTermNamed;
using testing::MakeNet;

// A real count from its definition agrees to rounding; an integer one exactly.
void ExpectCountNear(double value, double expected, double relative, const std::string& what) {
    EXPECT_NEAR(value, expected, relative * std::max(1.0, std::abs(expected))) << what;
}

// The house: the square 1-2-3-4-1 with the roof 5 on 3 and 4, and 6 alone; attribute row 1 is
// 1 0 1 1 0 0.
//   degrees 2 2 3 3 2 0: D_0 = 1, D_2 = 3, D_3 = 2
//   tie partners: 12, 23, 14 none; 34 (5), 35 (4), 45 (3) one: EP_0 = 3, EP_1 = 3
//   the other dyads: 13 (2, 4) and 24 (1, 3) two, 15 (4) and 25 (3) one, the five of 6 none:
//   DP_0 = 8, DP_1 = 5, DP_2 = 2
//   w(1) = 1 and w(2) = 2 - e^-a for every decay a; at a = ln 2, w(2) = 1.5, w(3) = 1.75
//   stars: S_2 = 3 + 2 * 3 = 9, S_3 = 2, so altkstar(2) = 9 - 2/2 = 8
//   ties by values: 34, 14 two 1s; 12, 23, 35, 45 one of each; ends with 1: 8
TStaticSocioNet House() {
    TStaticSocioNet net = MakeNet(6, {{1, 2}, {2, 3}, {3, 4}, {1, 4}, {3, 5}, {4, 5}}, 1);
    net.Attributes[1] = {0, 1, 0, 1, 1, 0, 0};
    return net;
}

// The complete network on 1..4 with 5 hanging on 1; attribute row 1 is 1 1 0 0 1.
//   degrees 4 3 3 3 1: D_1 = 1, D_3 = 3, D_4 = 1
//   every tie of the four has the other two as partners, 15 none: EP_0 = 1, EP_2 = 6
//   25, 35, 45 share 1: DP_0 = 1, DP_1 = 3, DP_2 = 6
//   stars: S_2 = 6 + 9 = 15, S_3 = 4 + 3 = 7, S_4 = 1: altkstar(2) = 15 - 7/2 + 1/4 = 11.75
//   gwdegree(ln 2) = w(1) + 3 w(3) + w(4) = 1 + 5.25 + 1.875 = 8.125
//   ties by values: 12, 15 two 1s; 34 two 0s; 13, 14, 23, 24 one of each; ends with 1: 8
TStaticSocioNet PendantK4() {
    TStaticSocioNet net = MakeNet(5, {{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}, {1, 5}}, 1);
    net.Attributes[1] = {0, 1, 1, 0, 0, 1};
    return net;
}

TEST(ErgmTermCounts, HandWorkedFixtures) {
    struct Case {
        const char* fixture;
        std::string term;
        double expected;
    };
    const double ln2 = std::log(2.0);
    const std::vector<Case> cases = {
        {"house", "degree:0", 1}, {"house", "isolates", 1}, {"house", "degree:2", 3}, {"house", "degree:3", 2},
        {"house", "esp:0", 3}, {"house", "esp:1", 3}, {"house", "esp:2", 0},
        {"house", "dsp:0", 8}, {"house", "dsp:1", 5}, {"house", "dsp:2", 2},
        {"house", "gwesp:0.25", 3}, {"house", "gwesp:3", 3},
        {"house", "gwdsp:0.25", 5 + 2 * (2 - std::exp(-0.25))},
        {"house", "gwdegree:0.5", 3 * (2 - std::exp(-0.5)) + 2 * (1 + (1 - std::exp(-0.5)) + std::pow(1 - std::exp(-0.5), 2))},
        {"house", "altkstar:2", 8},
        {"house", "nodematch:att1", 2}, {"house", "nodemix:att1:1-1", 2}, {"house", "nodemix:att1:0-1", 4},
        {"house", "nodefactor:att1", 8},
        {"pendant K4", "degree:1", 1}, {"pendant K4", "degree:3", 3}, {"pendant K4", "degree:4", 1},
        {"pendant K4", "isolates", 0},
        {"pendant K4", "esp:0", 1}, {"pendant K4", "esp:2", 6}, {"pendant K4", "dsp:0", 1},
        {"pendant K4", "dsp:1", 3}, {"pendant K4", "dsp:2", 6},
        {"pendant K4", "gwesp:0.5", 6 * (2 - std::exp(-0.5))},
        {"pendant K4", "altkstar:2", 11.75},
        {"pendant K4", "nodematch:att1", 3}, {"pendant K4", "nodemix:att1:1-1", 2},
        {"pendant K4", "nodemix:att1:0-1", 4}, {"pendant K4", "nodefactor:att1", 8},
    };
    const TStaticSocioNet house = House(), pendant = PendantK4();
    for (const Case& c : cases) {
        const TStaticSocioNet& net = std::string(c.fixture) == "house" ? house : pendant;
        const auto term = ErgmTermNamed(c.term);
        ExpectCountNear(term.Count(net), c.expected, 1e-14, std::string(c.fixture) + " " + c.term);
    }
    // gwdegree(ln 2) of the pendant K4, by the weights of w(k) = 2 (1 - 2^-k).
    ExpectCountNear(GwdegreeValue(CountDegrees(pendant), GeometricWeights::FromDecay(ln2, 5)), 8.125, 1e-14,
                    "pendant K4 gwdegree(ln 2)");
}

TEST(ErgmTermCounts, EqualTheReferenceCounts) {
    auto nets = testing::OracleNets(30);
    nets.push_back({"house", House()});
    nets.push_back({"pendant K4", PendantK4()});
    for (const std::string& name : testing::NewTermNames()) {
        const auto term = ErgmTermNamed(name);
        for (const auto& [netName, net] : nets) {
            if (name.find("att2") != std::string::npos && net.AttributeCount < 2) continue;
            const reference::LiteralNet literal(net);
            ExpectCountNear(term.Count(net), term.Literal(literal), 1e-12, name + " on " + netName);
        }
    }
}

// The numbers of the JSON array after `key`, searched from `from`.
std::vector<double> ErgmJsonNumbers(const std::string& text, const std::string& key, std::size_t from = 0) {
    const auto at = text.find("\"" + key + "\"", from);
    EXPECT_NE(at, std::string::npos) << key;
    const auto open = text.find('[', at), close = text.find(']', at);
    std::stringstream list(text.substr(open + 1, close - open - 1));
    std::vector<double> values;
    for (std::string item; std::getline(list, item, ',');) values.push_back(std::stod(item));
    return values;
}

std::vector<std::string> ErgmJsonNames(const std::string& text, const std::string& key) {
    const auto at = text.find("\"" + key + "\"");
    const auto open = text.find('[', at), close = text.find(']', at);
    std::vector<std::string> names;
    for (auto q = text.find('"', open); q < close; q = text.find('"', text.find('"', q + 1) + 1))
        names.push_back(text.substr(q + 1, text.find('"', q + 1) - q - 1));
    return names;
}

// ergm 4.6.0's summary() of 20 terms on three networks (its JSON prints 15 significant digits).
TEST(ErgmTermCounts, EqualErgmsValues) {
    std::ifstream file(testing::kReferenceData + "ergm-terms.json");
    ASSERT_TRUE(file) << testing::kReferenceData;
    std::stringstream json;
    json << file.rdbuf();
    const std::string text = json.str();
    const auto names = ErgmJsonNames(text, "terms");
    ASSERT_EQ(names.size(), 20u);
    for (const std::string network : {"r30", "mesa", "b500"}) {
        const auto values = ErgmJsonNumbers(text, "values", text.find("\"" + network + "\""));
        ASSERT_EQ(values.size(), names.size()) << network;
        const TStaticSocioNet net = testing::ReferenceNetwork(network);
        const reference::LiteralNet literal(net);
        for (std::size_t t = 0; t < names.size(); ++t) {
            const auto term = ErgmTermNamed(names[t]);
            ExpectCountNear(term.Count(net), values[t], 1e-12, names[t] + " on " + network);
            ExpectCountNear(term.Literal(literal), values[t], 1e-12, names[t] + " (reference) on " + network);
        }
    }
}

// altkstar(lambda) = lambda (2 edges - gwdegree(ln lambda)), whatever the degrees; at lambda = 1
// every weight of a tied node is 1, so altkstar(1) = 2 edges - (n - isolates).
TEST(ErgmTermCounts, AlternatingStarsAreGwdegree) {
    auto nets = testing::OracleNets(30);
    nets.push_back({"house", House()});
    nets.push_back({"mesa", testing::ReferenceNetwork("mesa")});
    for (const auto& [name, net] : nets) {
        const auto degrees = CountDegrees(net);
        const double edges = static_cast<double>(net.Adjacency.TieCount());
        ExpectCountNear(AltkstarValue(degrees, GeometricWeights::FromAlternatingWeight(1, 1000)),
                        2 * edges - static_cast<double>(net.NodeCount - degrees[0]), 1e-12, name + " lambda 1");
        for (const double lambda : {1.5, 2.0, 3.5, 10.0}) {
            const auto gwdegree = GeometricWeights::FromDecay(std::log(lambda), 1000);
            ExpectCountNear(AltkstarValue(degrees, GeometricWeights::FromAlternatingWeight(lambda, 1000)),
                            lambda * (2 * edges - GwdegreeValue(degrees, gwdegree)), 1e-12,
                            name + " lambda " + std::to_string(lambda));
        }
    }
}

TEST(ErgmTermCounts, ArgumentRanges) {
    EXPECT_FALSE(GeometricDecayInRange(0));
    EXPECT_FALSE(GeometricDecayInRange(-0.25));
    EXPECT_FALSE(GeometricDecayInRange(std::nan("")));
    EXPECT_FALSE(GeometricDecayInRange(INFINITY));
    EXPECT_TRUE(GeometricDecayInRange(1e-9));
    EXPECT_FALSE(AlternatingWeightInRange(0.999));
    EXPECT_FALSE(AlternatingWeightInRange(std::nan("")));
    EXPECT_TRUE(AlternatingWeightInRange(1));
    EXPECT_FALSE(PartnerCountInRange(-1));
    EXPECT_TRUE(PartnerCountInRange(0));
    EXPECT_THROW(GeometricWeights::FromDecay(0, 10), InternalError);
}

// Past the tables a weight is computed, or once the powers have underflowed is its limit e^a;
// a large decay or lambda (r close to 1) keeps its precision: w(k) = k to first order.
TEST(ErgmTermCounts, WeightsPastTheTablesAndNearOne) {
    const auto underflowing = GeometricWeights::FromDecay(0.25, 1'000'000);
    EXPECT_EQ(underflowing.Power(1'000'000), 0.0);
    EXPECT_DOUBLE_EQ(underflowing.Weight(1'000'000), std::exp(0.25));
    EXPECT_DOUBLE_EQ(underflowing.Weight(3), std::exp(0.25) * (1 - std::pow(1 - std::exp(-0.25), 3)));
    const auto shortTable = GeometricWeights::FromDecay(5, 10);
    EXPECT_NEAR(shortTable.Weight(50), std::exp(5) * (1 - std::pow(1 - std::exp(-5), 50)), 1e-12);
    EXPECT_DOUBLE_EQ(shortTable.Power(50), std::pow(1 - std::exp(-5), 50));
    const auto large = GeometricWeights::FromDecay(40, 10);
    EXPECT_DOUBLE_EQ(large.Weight(1), 1);
    EXPECT_NEAR(large.Weight(3), 3, 1e-12);
    EXPECT_EQ(large.Weight(0), 0);
    const auto lambdaOne = GeometricWeights::FromAlternatingWeight(1, 10);
    EXPECT_EQ(lambdaOne.Weight(0), 0);
    EXPECT_EQ(lambdaOne.Weight(1), 1);
    EXPECT_EQ(lambdaOne.Weight(20), 1);
}

}  // namespace
}  // namespace vellamy

/*
 * ErgmTermNamed splits a name at its first colon into a kind and an argument, parses the argument
 * once, and fills an ErgmTerm whose std::function members capture that parameter or the geometric
 * weights built from it. The tests then call Count on a network and Literal on its reference copy,
 * and Change or MoveChange with a shared-partner cache, comparing the results. The edge, star2 and
 * triangle kinds fill only Count and Literal. NewTermNames supplies the names that the tests loop
 * over.
 */
#pragma once
// The degree, shared-partner and attribute-mix terms by their `--terms` names ("gwesp:0.25",
// "degree:2", "nodemix:att1:0-1", ...; also "edge", "star2" and "triangle" for ergm's table),
// each with its fast full count, its change statistic and its plain count from the reference:
// what the count, change and ergm tests and the benchmark run through.
#include <functional>
#include <stdexcept>
#include <string>

#include "net/TStaticSocioNet.h"
#include "reference/LiteralTerms.h"
#include "stats/AttributeMixTerms.h"
#include "stats/DegreeTerms.h"
#include "stats/FullCount.h"
#include "stats/GeometricWeights.h"
#include "stats/SharedPartnerCache.h"
#include "stats/SharedPartnerTerms.h"

namespace vellamy::testing {

// One term's four evaluators, all built by ErgmTermNamed; a member left unset is an empty
// std::function, so a caller must test it before calling it.
struct ErgmTerm {
    // The full name as given, argument included, so a test trace shows which parameter failed.
    std::string Name;
    // The fast count, from the full count or the histograms.
    std::function<double(const TStaticSocioNet&)> Count;
    // Empty for today's terms, whose changes have their own tests.
    std::function<double(const TStaticSocioNet&, const SharedPartnerCache&, NodeId, NodeId)> Change;
    // The tie {a, b} moved to the empty dyad {c, d}.
    std::function<double(const TStaticSocioNet&, const SharedPartnerCache&, NodeId, NodeId, NodeId, NodeId)> MoveChange;
    // The plain reference count on the literal network, computed without the weights or caches
    // used by the other three members.
    std::function<double(const reference::LiteralNet&)> Literal;
};

// Weight tables long enough for every network of the tests.
inline constexpr std::int64_t kErgmTermLargestCount = 1000;

// The term of a name; std::invalid_argument for an unknown one.
inline ErgmTerm ErgmTermNamed(const std::string& name) {
    using Net = const TStaticSocioNet&;
    using Cache = const SharedPartnerCache&;
    using N = NodeId;
    using Literal = const reference::LiteralNet&;
    // Only the first colon splits the name: "nodemix:att1:0-1" gives kind "nodemix" and argument
    // "att1:0-1".
    const std::size_t colon = name.find(':');
    // With no colon, the whole name is the kind and the argument is empty, as for "edge" or
    // "isolates".
    const std::string kind = name.substr(0, colon), argument = colon == std::string::npos ? "" : name.substr(colon + 1);
    // The Change and MoveChange slots stay empty unless a branch below sets them.
    ErgmTerm term{name, {}, {}, {}, {}};
    // Converts the integer histogram entries and changes into the double that every member
    // returns.
    auto asDouble = [](std::int64_t v) { return static_cast<double>(v); };
    if (kind == "edge") {
        term.Count = [](Net net) { return static_cast<double>(net.Adjacency.TieCount()); };
        term.Literal = [](Literal net) {
            const auto degrees = reference::LiteralDegreeHistogram(net);
            double ends = 0;
            // The sum of degree times node count is the number of tie ends, twice the tie count: a
            // triangle has histogram {0, 0, 3}, so 2·3 = 6 ends and 3 ties.
            for (std::size_t d = 0; d < degrees.size(); ++d) ends += static_cast<double>(d * degrees[d]);
            return ends / 2;
        };
    } else if (kind == "star2") {
        // Limits {2, 0, 0} ask only for 2-stars, so the count enumerates no paths or cycles.
        term.Count = [](Net net) { return static_cast<double>(CountStatistics(net, {2, 0, 0}).StarCounts[2]); };
        term.Literal = [](Literal net) {
            double stars = 0;
            // Nodes run from 1 to n. The count sums C(degree, 2) over all nodes: a star with 4
            // leaves gives C(4, 2) = 6.
            for (int v = 1; v <= net.n; ++v) stars += static_cast<double>(reference::LiteralBinomial(net.Degree(v), 2));
            return stars;
        };
    } else if (kind == "triangle") {
        // The second member of the result is the triangle count; the first, the 3-paths, is not
        // used.
        term.Count = [](Net net) { return static_cast<double>(CountThreePathsAndTriangles(net).second); };
        term.Literal = [](Literal net) {
            double ends = 0;  // each triangle once from each of its three ties
            for (int i = 1; i <= net.n; ++i)
                for (int j = i + 1; j <= net.n; ++j)
                    if (net.Tie(i, j)) ends += reference::LiteralSharedPartners(net, i, j);
            // For the complete network on 4 nodes, 6 ties each have 2 shared partners, which gives
            // 12 / 3 = 4 triangles.
            return ends / 3;
        };
    } else if (kind == "gwesp" || kind == "gwdsp" || kind == "gwdegree") {
        // std::stod throws std::invalid_argument on an empty or non-numeric argument, so "gwesp"
        // with no decay fails here.
        const double alpha = std::stod(argument);
        // The weights are built once per term and copied into each lambda; their table length
        // bounds the counts they can weight.
        const auto weights = GeometricWeights::FromDecay(alpha, kErgmTermLargestCount);
        if (kind == "gwesp") {
            term.Count = [weights](Net net) { return weights.GeometricSum(CountSharedPartners(net).Edgewise); };
            term.Change = [weights](Net net, Cache p, NodeId i, NodeId j) { return GwespChange(net, p, weights, i, j); };
            term.MoveChange = [weights](Net net, Cache p, N a, N b, N c, N d) { return GwespMoveChange(net, p, weights, a, b, c, d); };
            term.Literal = [alpha](Literal net) { return reference::LiteralGwesp(net, alpha); };
        } else if (kind == "gwdsp") {
            term.Count = [weights](Net net) { return weights.GeometricSum(CountSharedPartners(net).Dyadwise); };
            term.Change = [weights](Net net, Cache p, NodeId i, NodeId j) { return GwdspChange(net, p, weights, i, j); };
            term.MoveChange = [weights](Net net, Cache p, N a, N b, N c, N d) { return GwdspMoveChange(net, p, weights, a, b, c, d); };
            term.Literal = [alpha](Literal net) { return reference::LiteralGwdsp(net, alpha); };
        } else {
            // Gwdegree depends only on degrees, so its change lambdas ignore the cache.
            term.Count = [weights](Net net) { return GwdegreeValue(CountDegrees(net), weights); };
            term.Change = [weights](Net net, Cache, NodeId i, NodeId j) { return GwdegreeChange(net, weights, i, j); };
            term.MoveChange = [weights](Net net, Cache, N a, N b, N c, N d) { return GwdegreeMoveChange(net, weights, a, b, c, d); };
            term.Literal = [alpha](Literal net) { return reference::LiteralGwdegree(net, alpha); };
        }
    } else if (kind == "altkstar") {
        const double lambda = std::stod(argument);
        const auto weights = GeometricWeights::FromAlternatingWeight(lambda, kErgmTermLargestCount);
        term.Count = [weights](Net net) { return AltkstarValue(CountDegrees(net), weights); };
        term.Change = [weights](Net net, Cache, NodeId i, NodeId j) { return AltkstarChange(net, weights, i, j); };
        term.MoveChange = [weights](Net net, Cache, N a, N b, N c, N d) { return AltkstarMoveChange(net, weights, a, b, c, d); };
        term.Literal = [lambda](Literal net) { return reference::LiteralAltkstar(net, lambda); };
    } else if (kind == "degree" || kind == "isolates") {
        // "isolates" is degree 0 and ignores any argument. "degree:k" needs an integer, and
        // std::stoi throws otherwise.
        const int k = kind == "isolates" ? 0 : std::stoi(argument);
        // The same histogram lookup serves the degree, edgewise and dyadwise terms, reading entry
        // k.
        term.Count = [k, asDouble](Net net) { return asDouble(SharedPartnerHistograms::At(CountDegrees(net), k)); };
        term.Change = [k, asDouble](Net net, Cache, NodeId i, NodeId j) { return asDouble(DegreeChange(net, k, i, j)); };
        term.MoveChange = [k, asDouble](Net net, Cache, N a, N b, N c, N d) { return asDouble(DegreeMoveChange(net, k, a, b, c, d)); };
        term.Literal = [k, asDouble](Literal net) { return asDouble(SharedPartnerHistograms::At(reference::LiteralDegreeHistogram(net), k)); };
    } else if (kind == "esp") {
        const int k = std::stoi(argument);
        term.Count = [k, asDouble](Net net) { return asDouble(SharedPartnerHistograms::At(CountSharedPartners(net).Edgewise, k)); };
        term.Change = [k, asDouble](Net net, Cache p, NodeId i, NodeId j) { return asDouble(EspChange(net, p, k, i, j)); };
        term.MoveChange = [k, asDouble](Net net, Cache p, N a, N b, N c, N d) { return asDouble(EspMoveChange(net, p, k, a, b, c, d)); };
        term.Literal = [k, asDouble](Literal net) { return asDouble(SharedPartnerHistograms::At(reference::LiteralEdgewiseHistogram(net), k)); };
    } else if (kind == "dsp") {
        const int k = std::stoi(argument);
        term.Count = [k, asDouble](Net net) { return asDouble(SharedPartnerHistograms::At(CountSharedPartners(net).Dyadwise, k)); };
        term.Change = [k, asDouble](Net net, Cache p, NodeId i, NodeId j) { return asDouble(DspChange(net, p, k, i, j)); };
        term.MoveChange = [k, asDouble](Net net, Cache p, N a, N b, N c, N d) { return asDouble(DspMoveChange(net, p, k, a, b, c, d)); };
        term.Literal = [k, asDouble](Literal net) { return asDouble(SharedPartnerHistograms::At(reference::LiteralDyadwiseHistogram(net), k)); };
    } else if (kind == "nodematch" || kind == "nodefactor" || kind == "nodemix") {
        // "att1", or for nodemix "att1:1-1" / "att1:0-1".
        const int r = std::stoi(argument.substr(3, argument.find(':') - 3));
        // The kind is Match unless a branch below overrides it; the reference function is chosen
        // together with it so that Literal counts the same class.
        AttributeMix mix = AttributeMix::Match;
        // A plain function pointer, because every reference mix count shares this signature.
        std::int64_t (*literal)(const reference::LiteralNet&, int) = reference::LiteralNodematch;
        if (kind == "nodefactor") mix = AttributeMix::Factor, literal = reference::LiteralNodefactor;
        if (kind == "nodemix") {
            // Only the ":1-1" suffix selects BothOnes. Every other suffix, ":0-1" included,
            // selects Mixed.
            const bool ones = argument.ends_with(":1-1");
            mix = ones ? AttributeMix::BothOnes : AttributeMix::Mixed;
            literal = ones ? reference::LiteralNodemixBothOnes : reference::LiteralNodemixMixed;
        }
        // The full count's result is indexed by the enum's underlying value.
        term.Count = [mix, r, asDouble](Net net) { return asDouble(CountAttributeMix(net, r)[static_cast<std::size_t>(mix)]); };
        term.Change = [mix, r, asDouble](Net net, Cache, NodeId i, NodeId j) {
            return asDouble(AttributeMixChange(net, mix, r, i, j));
        };
        term.MoveChange = [mix, r, asDouble](Net net, Cache, N a, N b, N c, N d) {
            return asDouble(AttributeMixMoveChange(net, mix, r, a, b, c, d));
        };
        term.Literal = [literal, r, asDouble](Literal net) { return asDouble(literal(net, r)); };
    } else {
        // An unknown kind is rejected here. A known kind with a bad argument is rejected earlier,
        // by the std::stod or std::stoi call.
        throw std::invalid_argument("no term " + name);
    }
    return term;
}

// Every new term, with arguments that reach past the small counts.
inline std::vector<std::string> NewTermNames() {
    // The edge, star2 and triangle kinds are absent; larger k and decay values reach beyond the
    // first few histogram entries.
    return {"gwesp:0.25",  "gwesp:0.7",      "gwesp:2",          "gwdsp:0.25",       "gwdsp:1.5",
            "gwdegree:0.5", "gwdegree:1.2",  "degree:0",         "degree:1",         "degree:3",
            "isolates",    "esp:0",          "esp:1",            "esp:2",            "dsp:0",
            "dsp:1",       "dsp:3",          "altkstar:1",       "altkstar:2",       "altkstar:3.5",
            "nodematch:att1", "nodefactor:att1", "nodemix:att1:1-1", "nodemix:att1:0-1", "nodematch:att2"};
}

}  // namespace vellamy::testing

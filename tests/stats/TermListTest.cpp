// The term list: each kind's change after a toggle, read through the list, is the difference
// of its full counts before and after, on every dyad of networks of every shape.
#include <gtest/gtest.h>

#include "stats/ChangeKernel.h"
#include "stats/NetworkShapes.h"
#include "stats/TermList.h"

namespace vellamy {
namespace {

TEST(TermListChange, IsTheDifferenceOfTheFullCountsForEveryKind) {
    // Every kind: the edge, stars, the direct 3-path and triangle or (with a size of 4) the
    // recount's, and the ten attribute terms of both rows.
    const std::vector<std::string> lists = {
        "edge,star2,star3,3-path,triangle,att2:mixed-dyad,att1:two-star-not-all-alike,att1:triangle-not-all-alike",
        "edge,star2,3-path,path4,triangle,poly4,poly5"};
    std::string attributeTerms = "edge";
    for (const char* row : {"att1:", "att2:"})
        for (const char* word : {"mixed-dyad", "dyad-of-two-1s", "two-star-not-all-alike", "two-star-with-differing-ends",
                                 "two-star-with-centre-1", "two-star-with-centre-1-and-differing-ends",
                                 "two-star-with-centre-1-and-both-ends-0", "triangle-not-all-alike",
                                 "triangle-with-at-least-two-1s", "triangle-with-exactly-two-1s"})
            attributeTerms += std::string(",") + row + word;
    std::vector<std::string> all = lists;
    all.push_back(attributeTerms);
    for (const std::string& list : all) {
        const std::vector<TermId> terms = ParseTermList(list);
        for (auto& [name, original] : testing::OracleNets(20)) {
            SCOPED_TRACE(name + ": " + list);
            TStaticSocioNet net = original;
            ModelTerms model;
            model.SizeFor(net.NodeCount, net.AttributeCount);
            for (const TermId& term : terms) SwitchOnTerm(model, term, 0.1);
            ChangeKernel kernel;
            kernel.SizeFor(net.NodeCount, net.AttributeCount);
            for (NodeId i = 1; i < net.NodeCount; ++i)
                for (NodeId j = i + 1; j <= net.NodeCount; ++j) {
                    const std::int64_t edge = kernel.ComputeSingleToggleChanges(net, model, i, j);
                    const std::vector<TermValue> before = CountTerms(net, terms);
                    const bool tie = net.Adjacency.Tie(i, j);
                    tie ? net.Adjacency.RemoveTie(i, j) : net.Adjacency.AddTie(i, j);
                    const std::vector<TermValue> after = CountTerms(net, terms);
                    tie ? net.Adjacency.AddTie(i, j) : net.Adjacency.RemoveTie(i, j);
                    for (std::size_t t = 0; t < terms.size(); ++t)
                        ASSERT_EQ(TermChange(terms[t], kernel, edge, false).Count, after[t].Count - before[t].Count)
                            << TermName(terms[t]) << " at (" << i << "," << j << ")";
                }
        }
    }
}

}  // namespace
}  // namespace vellamy

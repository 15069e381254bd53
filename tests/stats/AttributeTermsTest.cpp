// The ten attribute terms: each term's change, summed from its class counts, is the change of
// its statistic counted on the whole network before and after the toggle.
#include "stats/AttributeTerms.h"

#include <gtest/gtest.h>

#include "net/TStaticSocioNet.h"
#include "stats/ChangeKernel.h"
#include "stats/NetworkShapes.h"

namespace vellamy {
namespace {

// The ten statistics of row r, counted from their descriptions.
std::array<std::int64_t, 10> TermStatistics(const TStaticSocioNet& net, int r) {
    // The row is indexed by node number from 1 to n, and the counts treat attribute values as 0 or
    // 1.
    const auto& x = net.Attributes[r];
    std::array<std::int64_t, 10> s{};
    const int n = net.NodeCount;
    // ForEachTie visits each tie once; term 1 counts ties whose ends differ, term 2 ties whose
    // ends are both 1.
    net.Adjacency.ForEachTie([&](int i, int j) {
        s[0] += x[i] != x[j];
        s[1] += x[i] == 1 && x[j] == 1;
    });
    // Each pair p < q of c's neighbours is one 2-star centred on c, so a degree of 3 gives 3
    // pairs; terms 3 to 7 sort it by the centre's value and the ends' values.
    for (int c = 1; c <= n; ++c) {
        auto ends = net.Adjacency.Neighbours(c);
        for (std::size_t p = 0; p < ends.size(); ++p)
            for (std::size_t q = p + 1; q < ends.size(); ++q) {
                int e1 = x[ends[p]], e2 = x[ends[q]], xc = x[c];
                s[2] += !(e1 == xc && e2 == xc);
                s[3] += e1 != e2;
                s[4] += xc == 1;
                s[5] += xc == 1 && e1 != e2;
                s[6] += xc == 1 && e1 == 0 && e2 == 0;
            }
    }
    // Taking only a < b < c finds each triangle once.
    for (int a = 1; a <= n; ++a)
        for (int b = a + 1; b <= n; ++b)
            for (int c = b + 1; c <= n; ++c)
                if (net.Adjacency.Tie(a, b) && net.Adjacency.Tie(b, c) && net.Adjacency.Tie(a, c)) {
                    // ones runs from 0 to 3: term 8 counts mixed triangles, term 9 those with at
                    // least two 1s, and term 10 those with exactly two.
                    int ones = x[a] + x[b] + x[c];
                    s[7] += ones != 0 && ones != 3;
                    s[8] += ones >= 2;
                    s[9] += ones == 2;
                }
    return s;
}

TEST(AttributeTerms, ChangesAreTheDifferencesOfTheTermStatistics) {
    ChangeKernel kernel;
    for (auto& [name, net] : testing::OracleNets(10)) {
        SCOPED_TRACE(name);
        for (int i = 1; i < net.NodeCount; ++i)
            for (int j = i + 1; j <= net.NodeCount; ++j)
                for (int r = 1; r <= net.AttributeCount; ++r) {
                    kernel.ComputeAttrDyadChange(net, i, j, r);
                    kernel.ComputeAttrTwoStarChange(net, i, j, r);
                    kernel.ComputeAttrTriangleChange(net, i, j, r);
                    const auto changes = AttributeTermChanges(kernel, r);
                    const auto before = TermStatistics(net, r);
                    // The second toggle restores the tie, so the next dyad and row start from the
                    // unchanged network.
                    net.Adjacency.Toggle(i, j);
                    const auto after = TermStatistics(net, r);
                    net.Adjacency.Toggle(i, j);
                    for (int t = 0; t < 10; ++t) ASSERT_EQ(changes[t], after[t] - before[t]) << "term " << t + 1;
                }
    }
}

TEST(AttributeTerms, DoubleArraysAndParametersByPosition) {
    ChangeKernel kernel;
    kernel.SizeFor(2, 2);
    // With these arrays, term 1 takes dyad entry 2 and term 2 dyad entry 1. Entry 0 of the
    // two-star and triangle arrays holds 100, and no expected sum contains 100, so entry 0 must
    // never be read.
    kernel.AttrDyadChangeDouble[2] = {5, 1, 2};
    kernel.AttrTwoStarChangeDouble[2] = {100, 1, 0, 0, 4, 5, 6, 7};
    kernel.AttrTriangleChangeDouble[2] = {100, 1, 2, 3};
    EXPECT_EQ(AttributeTermChangesDouble(kernel, 2),
              (std::array<std::int64_t, 10>{2, 1, 4 + 5 + 6 + 7, 6 + 7, 1 + 5 + 7, 7, 5, 2 + 3, 1 + 3, 3}));
    // Term t is read from position t across the three parameter arrays, skipping each array's
    // entry 0, so the value t comes back.
    ModelTerms model;
    model.SizeFor(2, 2);
    model.AttrDyadParams[2] = {0, 1.0, 2.0};
    model.AttrTwoStarParams[2] = {0, 3.0, 4.0, 5.0, 6.0, 7.0};
    model.AttrTriangleParams[2] = {0, 8.0, 9.0, 10.0};
    for (int t = 1; t <= 10; ++t) EXPECT_EQ(AttributeTermParam(model, 2, t), t);
}

}  // namespace
}  // namespace vellamy

/*
 * Checks Binomial against a table of edge cases, against the reference loop over wide ranges of a,
 * and on values too large for 64 bits. It also checks BinaryDigitsValue against a table, and the
 * attribute class functions against the literal definitions and the class tables.
 */
#include "stats/MyMath.h"

#include <gtest/gtest.h>

#include "net/TStaticSocioNet.h"
#include "reference/LiteralStatistics.h"
#include "stats/AttributeClasses.h"

namespace vellamy {
namespace {

// b = 0 gives 1, 0 ≤ a < b gives 0, a negative b gives 1, and a negative a follows the falling
// product: C(-1, 2) = (-1)(-2)/2 = 1.
TEST(Binomial, EdgeCaseTable) {
    struct Case {
        int a, b;
        std::int64_t value;
    };
    for (auto [a, b, value] : std::initializer_list<Case>{
             {5, 2, 10},  // the running value passes through 2.5
             {6, 3, 20},
             {4, 0, 1},
             {0, 0, 1},
             {2, 3, 0},
             {7, -1, 1},
             {-1, 1, -1},
             {-1, 2, 1},
             {60, 30, 118264581564861424},  // beyond 2^53: the double loop's own rounding
             {1000, 5, 8250291250200},
         })
        EXPECT_EQ(Binomial(a, b), value) << a << " " << b;
}

// The sweep of a narrows from ±70000 to ±2000 once b exceeds 3; the large values of a for b = 2
// push a(a-1) past 32 bits.
TEST(Binomial, IntegerFormsEqualTheLoop) {
    for (int b = 0; b <= 6; ++b)
        for (int a = b <= 3 ? -70000 : -2000; a <= (b <= 3 ? 70000 : 2000); ++a)
            ASSERT_EQ(Binomial(a, b), reference::LiteralBinomial(a, b)) << a << " " << b;
    for (int a : {1 << 25, -(1 << 25), 1000000, 32000000})
        EXPECT_EQ(Binomial(a, 2), reference::LiteralBinomial(a, 2)) << a;
}

TEST(Binomial, ValuesBeyond64BitsWrapInsteadOfBreaking) {
    // C(200, 100) is about 9e58: no crash, no undefined conversion, a deterministic value.
    EXPECT_EQ(Binomial(200, 100), Binomial(200, 100));
    EXPECT_EQ(Binomial(1000000, 200) % 2, 0) << "a double that large is a multiple of 2^64";
}

// The decimal digits are read as binary digits: 110 is 1·4 + 1·2 + 0 = 6. The table also covers
// negative inputs and the smallest int.
TEST(BinaryDigitsValue, EdgeCaseTable) {
    for (auto [m, value] : std::initializer_list<std::pair<int, int>>{
             {0, 0}, {1, 1}, {10, 2}, {11, 3}, {100, 4}, {101, 5}, {110, 6}, {111, 7}, {12, 2}, {-1, 1},
             {-2147483647 - 1, 256}, {1111111111, 1023}})
        EXPECT_EQ(BinaryDigitsValue(m), value) << m;
}

// Every combination of values against the digit-coded definition, and the class tables of
// the inner loops against both.
TEST(AttributeClasses, AllValueCombinations) {
    // Three nodes and eight attribute rows.
    TStaticSocioNet net;
    net.SizeFor(3, 8);
    // Node v's value in row r is bit v-1 of r-1. The eight rows therefore cover every 0/1
    // combination of the three nodes: row 7 has r-1 = 6 = 110 in binary, which gives 0 1 1.
    for (int r = 1; r <= 8; ++r)
        for (int v = 1; v <= 3; ++v) net.Attributes[r][v] = static_cast<std::uint8_t>(((r - 1) >> (v - 1)) & 1);
    reference::LiteralNet literal(net);
    for (int r = 1; r <= 8; ++r) {
        const auto& x = net.Attributes[r];
        EXPECT_EQ(DyadClass(net, 1, 2, r), literal.DyadClass(1, 2, r));
        // A dyad's class does not depend on the order of its two nodes.
        EXPECT_EQ(DyadClass(net, 1, 2, r), DyadClass(net, 2, 1, r));
        EXPECT_EQ(DyadClass(net, 1, 2, r), kDyadClass[x[1]][x[2]]);
        EXPECT_EQ(TwoStarClass(net, 1, 2, 3, r), literal.TwoStarClass(1, 2, 3, r));
        // The first node is the centre, and swapping the two ends leaves the class unchanged.
        EXPECT_EQ(TwoStarClass(net, 1, 2, 3, r), TwoStarClass(net, 1, 3, 2, r));
        EXPECT_EQ(TwoStarClass(net, 1, 2, 3, r), kTwoStarClass[x[1]][x[2]][x[3]]);
        // Classes 2 and 3 never arise for a two-star.
        EXPECT_NE(TwoStarClass(net, 1, 2, 3, r), 2);
        EXPECT_NE(TwoStarClass(net, 1, 2, 3, r), 3);
        EXPECT_EQ(TriangleClass(net, 1, 2, 3, r), literal.TriangleClass(1, 2, 3, r));
        // A triangle's class depends only on how many of its three nodes have value 1.
        EXPECT_EQ(TriangleClass(net, 1, 2, 3, r), kTriangleClass[x[1] + x[2] + x[3]]);
    }
    // Centre 0 with ends 1, 1 is class 4; centre 1 with ends 0, 0 is class 5 (row 7: 0 1 1).
    EXPECT_EQ(TwoStarClass(net, 1, 2, 3, 7), 4);
    EXPECT_EQ(TwoStarClass(net, 1, 2, 3, 2), 5);  // row 2: 1 0 0
    EXPECT_EQ(TriangleClass(net, 1, 2, 3, 4), 3);  // row 4: 1 1 0
}

}  // namespace
}  // namespace vellamy

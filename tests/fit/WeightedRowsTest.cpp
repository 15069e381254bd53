#include "fit/WeightedRows.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>

#include "fit/TableRows.h"
#include "progress/Progress.h"

namespace vellamy {
namespace {

using testing::TableRows;

// What a pass gives per distinct row: dyads and ties.
using Weighted = std::map<std::vector<std::int64_t>, std::pair<double, double>>;

Weighted PassOf(WeightedRows& rows, Progress& progress, int* visits) {
    Weighted seen;
    rows.ForEach(
        [&](const double* x, double dyads, double ties) {
            ++*visits;
            auto& [d, t] = seen[std::vector<std::int64_t>(x, x + rows.ColumnCount())];
            d += dyads;
            t += ties;
        },
        progress);
    return seen;
}

// Three distinct rows over seven dyads: the table holds them when it has room for exactly three
// rows, and a value of 32 bits; one byte less, or one value beyond 32 bits, and every pass reads
// the dyads anew. Either way a pass weighs each distinct row alike.
TEST(WeightedRows, MergedWhenTheDistinctRowsFitTheBytesAndThirtyTwoBits) {
    constexpr std::int64_t kHigh = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t kLow = std::numeric_limits<std::int32_t>::min();
    const std::size_t three = 3 * WeightedRows::RowBytes(2);
    struct Case {
        const char* what;
        std::int64_t extreme;
        std::size_t bytes;
        bool merged;
    };
    for (const Case& c : std::vector<Case>{
             {"room for three", 5, three, true},
             {"a byte short of three", 5, three - 1, false},
             {"no room", 5, 0, false},
             {"the largest 32-bit value", kHigh, three, true},
             {"one above it", kHigh + 1, three, false},
             {"the smallest 32-bit value", kLow, three, true},
             {"one below it", kLow - 1, three, false},
         }) {
        TableRows source(2, {{1, 2}, {c.extreme, 0}, {1, 2}, {1, 2}, {0, 0}, {c.extreme, 0}, {0, 0}},
                         {1, 0, 1, 0, 0, 1, 0});
        Progress progress;
        WeightedRows rows(source, c.bytes, progress);
        EXPECT_EQ(rows.Merged(), c.merged) << c.what;
        const Weighted expected = {{{1, 2}, {3, 2}}, {{c.extreme, 0}, {2, 1}}, {{0, 0}, {2, 0}}};
        int visits = 0;
        EXPECT_EQ(PassOf(rows, progress, &visits), expected) << c.what;
        EXPECT_EQ(PassOf(rows, progress, &visits), expected) << c.what;
        EXPECT_EQ(visits, c.merged ? 2 * 3 : 2 * 7) << c.what;
        EXPECT_EQ(source.passes, c.merged ? 1 : 3) << c.what << ": merged, the source is read once";
    }
}

}  // namespace
}  // namespace vellamy

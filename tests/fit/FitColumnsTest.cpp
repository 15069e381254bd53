#include "fit/FitColumns.h"

#include <gtest/gtest.h>

#include "fit/TableRows.h"
#include "fit/WeightedRows.h"
#include "progress/Progress.h"

namespace vellamy {
namespace {

using testing::TableRows;

// Columns x, y, z over dyads d = 0..59, built from a = 7d mod 9 and b = 5d mod 4 (which vary
// independently enough) and e = floor(d / 3) mod 2; the ties do not matter to the choice.
TEST(FitColumns, WhichColumnIsLeftOutAndWhatItIsNamedCollinearWith) {
    auto a = [](int d) { return std::int64_t((d * 7) % 9); };
    auto b = [](int d) { return std::int64_t((d * 5) % 4); };
    auto e = [](int d) { return std::int64_t((d / 3) % 2); };
    struct Case {
        const char* what;
        std::function<std::vector<std::int64_t>(int)> row;
        std::vector<std::int32_t> kept;
        std::vector<std::string> warnings;
    };
    const std::vector<Case> cases = {
        {"independent", [&](int d) { return std::vector<std::int64_t>{a(d), b(d), e(d)}; }, {0, 1, 2}, {}},
        {"of two alike, the later goes", [&](int d) { return std::vector<std::int64_t>{b(d), 3 * b(d), a(d)}; },
         {0, 2}, {"column y is collinear with x: left out"}},
        {"only the partners with a part are named",
         [&](int d) { return std::vector<std::int64_t>{a(d), b(d), 2 * a(d)}; }, {0, 1},
         {"column z is collinear with x: left out"}},
        {"the edge is named for a constant part",
         [&](int d) { return std::vector<std::int64_t>{a(d), b(d), 2 * a(d) + 1}; }, {0, 1},
         {"column z is collinear with edge, x: left out"}},
        {"a column left out is no partner",
         [&](int d) { return std::vector<std::int64_t>{a(d), 2 * a(d), 1 - 4 * a(d)}; }, {0},
         {"column y is collinear with x: left out", "column z is collinear with edge, x: left out"}},
        {"constant", [&](int d) { return std::vector<std::int64_t>{-3, a(d), b(d)}; }, {1, 2},
         {"constant column x (-3 at every dyad) left out"}},
        {"constant but at one dyad", [&](int d) { return std::vector<std::int64_t>{d == 59, a(d), b(d)}; },
         {0, 1, 2}, {}},
        // z = K a + e: the share of z's variance that a and b leave is about 0.0356 / K^2, kept
        // above 1e-9 of it, a combination at or below.
        {"1.02e-9 of the variance left", [&](int d) { return std::vector<std::int64_t>{a(d), b(d), 5900 * a(d) + e(d)}; },
         {0, 1, 2}, {}},
        {"0.99e-9 of the variance left", [&](int d) { return std::vector<std::int64_t>{a(d), b(d), 6000 * a(d) + e(d)}; },
         {0, 1}, {"column z is collinear with edge, x, y: left out"}},
    };
    for (const Case& c : cases) {
        TableRows source(3, 60, c.row, [](int d) { return d % 2; });
        Progress progress;
        WeightedRows rows(source, 0, progress);
        const ColumnChoice choice = ChooseColumns(MomentsOf(rows, progress), {"x", "y", "z"});
        EXPECT_EQ(choice.Kept, c.kept) << c.what;
        EXPECT_EQ(choice.Warnings, c.warnings) << c.what;
    }
}

}  // namespace
}  // namespace vellamy

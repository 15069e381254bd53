#include "results/TraceEnvelope.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vellamy {
namespace {

TEST(TracePoints, EverySampleUpToTwoAColumn) {
    const std::vector<double> values{3, 1, 4, 1, 5};
    const auto points = TracePoints(values, 3);
    ASSERT_EQ(points.size(), 5u);
    for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(points[k], std::make_pair(double(k + 1), values[k]));
}

// Four million samples on 400 columns: 800 points at most, every column's extremes kept (a
// single spike among them too), in sample order.
TEST(TracePoints, MoreSamplesThanColumnsGiveEachColumnsSmallestAndLargest) {
    std::vector<double> values(4'000'000);
    for (std::size_t k = 0; k < values.size(); ++k) values[k] = static_cast<double>(k % 1000);
    values[1'234'567] = 1e6;
    const auto points = TracePoints(values, 400);
    EXPECT_LE(points.size(), 800u);
    EXPECT_TRUE(std::is_sorted(points.begin(), points.end()));
    EXPECT_TRUE(std::count(points.begin(), points.end(), std::make_pair(1'234'568.0, 1e6)) == 1);
    EXPECT_EQ(std::count_if(points.begin(), points.end(), [](const auto& p) { return p.second == 0; }), 400);
}

}  // namespace
}  // namespace vellamy

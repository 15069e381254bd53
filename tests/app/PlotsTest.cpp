// The charts hold the series they are built from: values, not pixels.
#include "Plots.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vellamy {
namespace {

// Returns the points of the series at index: an XY series (line or scatter) gives its own points
// and an area series gives its upper boundary, so a histogram's outline can be compared directly;
// an index past the end or any other series type gives an empty list.
QList<QPointF> Points(QChart& chart, int index = 0) {
    QAbstractSeries* series = chart.series().value(index);
    if (auto* line = qobject_cast<QXYSeries*>(series)) return line->points();
    if (auto* area = qobject_cast<QAreaSeries*>(series)) return area->upperSeries()->points();
    return {};
}

// Reads only a QValueAxis; a category axis or no axis in that orientation yields {0, 0}, which
// makes any range check that follows fail rather than crash.
std::pair<double, double> AxisRange(QChart& chart, Qt::Orientation orientation) {
    auto* axis = qobject_cast<QValueAxis*>(chart.axes(orientation).value(0));
    if (!axis) return {0, 0};
    return {axis->min(), axis->max()};
}

// Each name yields two charts in order, its trace then its histogram, so two statistics give four;
// the trace's x is the draw's 1-based position.
TEST(Plots, EachStatisticGetsItsTraceAndItsHistogram) {
    StatsSeries series;
    series.Names = {"ties", "star2"};
    series.Values = {{5, 6, 4, 6}, {8, 11, 5, 11}};
    const plots::Charts charts = plots::StatsCharts(series);
    ASSERT_EQ(charts.size(), 4u);
    EXPECT_EQ(charts[0]->title(), "ties: trace");
    EXPECT_EQ(Points(*charts[0]), (QList<QPointF>{{1, 5}, {2, 6}, {3, 4}, {4, 6}}));
    // Values 5, 6, 4, 6 count as 4:1, 5:1, 6:2, so the outline holds three bins of four points
    // each.
    EXPECT_EQ(charts[1]->title(), "ties: histogram");
    // Bins 4, 5, 6 of width 1, each an outline up to its count and down again.
    EXPECT_EQ(Points(*charts[1]), (QList<QPointF>{{4, 0}, {4, 1}, {5, 1}, {5, 0}, {5, 0}, {5, 1}, {6, 1}, {6, 0},
                                                 {6, 0}, {6, 2}, {7, 2}, {7, 0}}));
    EXPECT_EQ(charts[2]->title(), "star2: trace");
    // The second draw of star2 is 11, plotted at x 2.
    EXPECT_EQ(Points(*charts[2]).value(1), QPointF(2, 11));
}

// PairCounts is indexed by distance; each distance is a four-point bar from d-0.5 to d+0.5, so
// three distances give 12 points.
TEST(Plots, TheBatchGetsItsDistanceHistogramAndItsInfectedCounts) {
    DistanceSeries series;
    series.PairCounts = {1, 4, 3};
    series.Runs = {{"PWDist1.txt", 1, 3}, {"PWDist1.txt", 2, 1}, {"PWDist2.txt", 1, 4}};
    const plots::Charts charts = plots::DistanceCharts(series);
    ASSERT_EQ(charts.size(), 2u);
    const QList<QPointF> bars = Points(*charts[0]);
    ASSERT_EQ(bars.size(), 12);
    // bars[1] is distance 0's top-left corner, bars[5] distance 1's top-left (0.5, 4), bars[10]
    // distance 2's top-right (2.5, 3).
    EXPECT_EQ(bars[1], QPointF(-0.5, 1)) << "distance 0, centred on its value";
    EXPECT_EQ(bars[5], QPointF(0.5, 4));
    EXPECT_EQ(bars[10], QPointF(2.5, 3));
    // The infected counts are a scatter series.
    ASSERT_NE(qobject_cast<QScatterSeries*>(charts[1]->series().value(0)), nullptr);
    // Runs are placed by their position in the list, not their run number: the PWDist2.txt run
    // numbered 1 lands at x 3.
    EXPECT_EQ(Points(*charts[1]), (QList<QPointF>{{1, 3}, {2, 1}, {3, 4}}));
}

// The axes run over the data, not out to the next round number: distances 0..57 start at
// -0.5 (not -20), 200 runs end at 200.5 (not 300), and the counts' axis ends a little above
// the highest.
TEST(Plots, TheAxesFitTheData) {
    // Fifty-eight distances, 0..57, give -0.5..57.5; a single peak of 1234 sets the vertical top
    // just above it.
    DistanceSeries series;
    series.PairCounts.assign(58, 10);
    series.PairCounts[30] = 1234;
    // Counts are 20 + r % 7, so at most 26, which is why the runs chart's top must stay under 30.
    for (int r = 1; r <= 200; ++r) series.Runs.push_back({"PWDist1.txt", r, 20 + r % 7});
    const plots::Charts charts = plots::DistanceCharts(series);
    EXPECT_EQ(AxisRange(*charts[0], Qt::Horizontal), std::make_pair(-0.5, 57.5));
    const auto [low, high] = AxisRange(*charts[0], Qt::Vertical);
    EXPECT_EQ(low, 0);
    EXPECT_GT(high, 1234);
    EXPECT_LT(high, 1300);
    EXPECT_EQ(AxisRange(*charts[1], Qt::Horizontal), std::make_pair(0.5, 200.5));
    EXPECT_LT(AxisRange(*charts[1], Qt::Vertical).second, 30);

    StatsSeries stats;
    stats.Names = {"ties"};
    stats.Values = {{91, 97, 104, 99}};
    const plots::Charts traces = plots::StatsCharts(stats);
    // Four draws span exactly 1..4, with no padding.
    EXPECT_EQ(AxisRange(*traces[0], Qt::Horizontal), std::make_pair(1.0, 4.0));
    EXPECT_EQ(AxisRange(*traces[0], Qt::Vertical).first, 91) << "a trace's axis starts at its lowest value";
}

// Degrees 0..2, no shared partners, distances 1, 2 and the unreachable pairs, and three terms of
// scales far apart, one never simulated above 0.
GofTable SmallGof() {
    // Each row holds a statistic, a label, the observed value, the simulated mean, the band's low
    // and high, and a last value these tests do not read.
    GofTable table;
    table.Rows = {{"degree", "0", 2, 1.5, 0, 4, 1},          {"degree", "1", 5, 3, 1, 6, 0.5},
                  {"degree", "2", 1, 2.5, 0.5, 5, 0.3},      {"distance", "1", 6, 5, 3, 8, 0.7},
                  {"distance", "2", 4, 7, 2, 9, 0.2},        {"distance", "unreachable", 30, 20, 10, 28, 0},
                  {"model", "edge", 1200, 1000, 900, 1100, 0}, {"model", "triangle", 12, 8, 4, 16, 0.4},
                  {"model", "star2", 3, 0, 0, 0, 0}};
    return table;
}

// Series come in a fixed order, band, mean, then observed, and these checks index them by that
// order.
TEST(Plots, GoodnessOfFitDrawsEachDistributionsBandMeanAndObservedLine) {
    const plots::Charts charts = plots::GofCharts(SmallGof());
    ASSERT_EQ(charts.size(), 3u) << "no shared partners' rows, no chart of them";
    QChart& degree = *charts[0];
    EXPECT_EQ(degree.title(), "degree");
    ASSERT_EQ(degree.series().size(), 3);
    auto* band = qobject_cast<QAreaSeries*>(degree.series()[0]);
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->name(), plots::kGofBandName);
    EXPECT_EQ(band->upperSeries()->points(), (QList<QPointF>{{0, 4}, {1, 6}, {2, 5}}));
    EXPECT_EQ(band->lowerSeries()->points(), (QList<QPointF>{{0, 0}, {1, 1}, {2, 0.5}}));
    EXPECT_EQ(degree.series()[1]->name(), plots::kGofMeanName);
    EXPECT_EQ(Points(degree, 1), (QList<QPointF>{{0, 1.5}, {1, 3}, {2, 2.5}}));
    EXPECT_EQ(degree.series()[2]->name(), plots::kGofObservedName);
    EXPECT_EQ(Points(degree, 2), (QList<QPointF>{{0, 2}, {1, 5}, {2, 1}}));
    EXPECT_TRUE(qobject_cast<QLineSeries*>(degree.series()[2])->pointsVisible());
    // The degree labels 0..2 are used as numbers on a value axis.
    EXPECT_EQ(AxisRange(degree, Qt::Horizontal), std::make_pair(0.0, 2.0));
    const auto [low, high] = AxisRange(degree, Qt::Vertical);
    EXPECT_EQ(low, 0) << "counts from 0";
    // The highest value in the degree rows is the band top of 6, so the axis ends between 6 and
    // 6.5.
    EXPECT_GE(high, 6);
    EXPECT_LT(high, 6.5);

    // The unreachable pairs one place after the longest distance, labelled as statnet labels them.
    QChart& distance = *charts[1];
    EXPECT_EQ(distance.title(), "geodesic distance");
    // The unreachable row is placed at x 3, one past the longest distance of 2, with its observed
    // 30.
    EXPECT_EQ(Points(distance, 2), (QList<QPointF>{{1, 6}, {2, 4}, {3, 30}}));
    auto* places = qobject_cast<QCategoryAxis*>(distance.axes(Qt::Horizontal).value(0));
    ASSERT_NE(places, nullptr);
    EXPECT_EQ(places->categoriesLabels().last(), plots::kUnreachableLabel);
    EXPECT_EQ(places->endValue(plots::kUnreachableLabel), 3);
    EXPECT_EQ(AxisRange(distance, Qt::Vertical).first, 0);
    EXPECT_GE(AxisRange(distance, Qt::Vertical).second, 30);
}

// Ties in thousands and triangles in tens on one axis: each term over its simulated mean, a row
// per term from the top, a bar from its 2.5 % to its 97.5 % point; a term simulated at 0 alone has
// no ratio and is named so.
TEST(Plots, GoodnessOfFitDrawsTheModelsTermsOverTheirSimulatedMeans) {
    const plots::Charts charts = plots::GofCharts(SmallGof());
    QChart& model = *charts.back();
    EXPECT_TRUE(model.title().startsWith("model statistics"));
    auto* terms = qobject_cast<QCategoryAxis*>(model.axes(Qt::Vertical).value(0));
    ASSERT_NE(terms, nullptr);
    // Rows are numbered from 0 at the bottom, so edge, the first term, sits highest at 2; star2's
    // simulated mean is 0, so its label carries that mean instead of a ratio.
    EXPECT_EQ(terms->categoriesLabels(), (QStringList{"star2 (mean 0)", "triangle", "edge"}));
    EXPECT_EQ(terms->endValue("edge"), 2);
    EXPECT_TRUE(qobject_cast<QValueAxis*>(model.axes(Qt::Horizontal).value(0))->titleText().contains("simulated mean"));
    std::vector<QList<QPointF>> upper, lower;
    QList<QPointF> mean, observed;
    for (QAbstractSeries* series : model.series()) {
        if (series->name() == plots::kGofBandName) {
            upper.push_back(qobject_cast<QAreaSeries*>(series)->upperSeries()->points());
            lower.push_back(qobject_cast<QAreaSeries*>(series)->lowerSeries()->points());
        }
        if (series->name() == plots::kGofMeanName) mean = qobject_cast<QXYSeries*>(series)->points();
        if (series->name() == plots::kGofObservedName) observed = qobject_cast<QXYSeries*>(series)->points();
    }
    // Worked through: edge's mean is 1000, so 900..1100 becomes 0.9..1.1 and observed 1200 becomes
    // 1.2; triangle's mean is 8, so 4..16 becomes 0.5..2 and 12 becomes 1.5. Each bar spans its
    // row ±0.25, and star2 gets no bar.
    EXPECT_EQ(upper, (std::vector<QList<QPointF>>{{{0.9, 2.25}, {1.1, 2.25}}, {{0.5, 1.25}, {2, 1.25}}}));
    EXPECT_EQ(lower, (std::vector<QList<QPointF>>{{{0.9, 1.75}, {1.1, 1.75}}, {{0.5, 0.75}, {2, 0.75}}}));
    // All ratios are taken against the simulated mean, so the mean is the single vertical line x =
    // 1, running from half a row below the lowest row to half a row above the highest.
    EXPECT_EQ(mean, (QList<QPointF>{{1, -0.5}, {1, 2.5}}));
    EXPECT_EQ(observed, (QList<QPointF>{{1.2, 2}, {1.5, 1}}));
    // The ratios run from 0.5 to 2, so both axis ends sit just outside that range.
    const auto [low, high] = AxisRange(model, Qt::Horizontal);
    EXPECT_GT(low, 0) << "the axis fits the ratios";
    EXPECT_LT(low, 0.5);
    EXPECT_GT(high, 2);
    EXPECT_LT(high, 2.5);
}

TEST(Plots, TiesStepThroughEachPeriodAndEveryChartSavesAsPngOrSvg) {
    TieCountSeries series;
    series.PeriodTimes = {0, 1, 2.5, 4};
    series.Ties = {2, 3, 2};
    auto chart = plots::TiesChart(series, "CNet1.txt");
    EXPECT_EQ(chart->title(), "ties over time: CNet1.txt");
    // Four period boundaries hold three tie counts; each count is held across its period and then
    // steps vertically at the boundary, giving two points per period.
    EXPECT_EQ(Points(*chart), (QList<QPointF>{{0, 2}, {1, 2}, {1, 3}, {2.5, 3}, {2.5, 2}, {4, 2}}));

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Both extensions must produce a non-empty file.
    EXPECT_TRUE(plots::SaveChart(*chart, folder.filePath("ties.png")));
    EXPECT_TRUE(plots::SaveChart(*chart, folder.filePath("ties.svg")));
    EXPECT_TRUE(QFileInfo(folder.filePath("ties.png")).size() > 0);
    EXPECT_TRUE(QFileInfo(folder.filePath("ties.svg")).size() > 0);
    // A path whose folder does not exist must make SaveChart report failure.
    EXPECT_FALSE(plots::SaveChart(*chart, folder.filePath("no/such/folder/ties.svg")));
}

}  // namespace
}  // namespace vellamy

#pragma once
// The charts of the results, built in one place for the results window and `vellamy plot`:
// the same series (from core/results) give the same charts on screen, in PNG and in SVG.
#include <QString>

#include <memory>
#include <vector>

#include "results/BatchSeries.h"
#include "gof/GofFile.h"
#include "results/StatsSeries.h"

QT_BEGIN_NAMESPACE
class QChart;
QT_END_NAMESPACE

namespace vellamy::plots {

using Charts = std::vector<std::unique_ptr<QChart>>;

// Per statistic, its trace against the sample number and its histogram, in that order.
Charts StatsCharts(const StatsSeries& series);
// The histogram of pairwise distances over the batch, then the infected count of every run.
Charts DistanceCharts(const DistanceSeries& series);
// The number of ties against time, a step per period.
std::unique_ptr<QChart> TiesChart(const TieCountSeries& series, const QString& fileName);
// The goodness of fit as statnet's gof plots draw it: per distribution (degree, edgewise shared
// partners, geodesic distance with the unreachable pairs last, at "NR") the simulated 2.5 %-97.5 %
// band, the simulated mean dashed and the observed counts as a line with markers; then the
// model's statistics, each over its simulated mean (their scales differ by orders of magnitude),
// a row per term: its band a bar, the observed ratio a marker. A statistic without rows gets no
// chart.
Charts GofCharts(const GofTable& table);
// The names of a goodness-of-fit chart's series, in the order they are added.
inline constexpr const char* kGofBandName = "simulated 2.5 %-97.5 %";
inline constexpr const char* kGofMeanName = "simulated mean";
inline constexpr const char* kGofObservedName = "observed";
inline constexpr const char* kUnreachableLabel = "NR";

// The series' colours: lines (traces, ties), histogram bars, the infected-count markers.
inline constexpr const char* kLineColour = "#1f5fa8";
inline constexpr const char* kBarColour = "#466eaa";
inline constexpr const char* kMarkerColour = "#c0392b";

// Each chart's size when drawn to a file, and the grid's columns for each kind of page.
inline constexpr int kChartWidth = 520, kChartHeight = 300;

// Draws the charts in a grid `columns` wide onto one SVG drawing (QSvgGenerator); false when
// the file cannot be written. Needs a QApplication (any platform, offscreen included).
bool WriteSvg(Charts charts, int columns, const QString& path, const QString& title);
// One chart, as PNG or SVG by the file's suffix (PNG for any other).
bool SaveChart(QChart& chart, const QString& path);

}  // namespace vellamy::plots

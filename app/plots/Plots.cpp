#include "Plots.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPen>
#include <QScatterSeries>
#include <QSvgGenerator>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

#include "results/TraceEnvelope.h"

namespace vellamy::plots {
namespace {

// `x` and `y` replace the value axes (by a category axis of labelled positions).
std::unique_ptr<QChart> NewChart(const QString& title, QAbstractSeries* series, const QString& xTitle,
                                 const QString& yTitle, QValueAxis* x = nullptr, QValueAxis* y = nullptr) {
    auto chart = std::make_unique<QChart>();
    chart->setTitle(title);
    chart->legend()->hide();
    chart->addSeries(series);
    for (QValueAxis** axis : {&x, &y})
        if (!*axis) {
            *axis = new QValueAxis;
            (*axis)->setLabelFormat("%.6g");
        }
    x->setTitleText(xTitle);
    y->setTitleText(yTitle);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    return chart;
}

// A tick spacing of 1, 2 or 5 times a power of ten giving about five ticks over `span`.
double TickStep(double span) {
    const double raw = span / 5;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0})
        if (factor * power >= raw) return factor * power;
    return 10 * power;
}

// The axis runs over the data alone (rounding its ends out to nice numbers would start a
// histogram at -20 or run 200 runs out to 300); the ticks stand on round values inside it.
// `leastStep` 1 keeps the ticks of counts on whole numbers.
void FitAxis(QValueAxis& axis, double low, double high, double leastStep = 0) {
    if (!(high > low)) high = low + 1;
    axis.setRange(low, high);
    const double step = std::max(leastStep, TickStep(high - low));
    axis.setTickType(QValueAxis::TicksDynamic);
    axis.setTickAnchor(std::ceil(low / step) * step);
    axis.setTickInterval(step);
}

void SetVerticalRange(QChart& chart, double y0, double y1) {
    // A little room above the highest point, so that it does not sit on the frame.
    if (y1 <= y0) y1 = y0 + 1;
    FitAxis(*qobject_cast<QValueAxis*>(chart.axes(Qt::Vertical).value(0)), y0, y1 + 0.04 * (y1 - y0));
}

void SetRange(QChart& chart, double x0, double x1, double y0, double y1) {
    FitAxis(*qobject_cast<QValueAxis*>(chart.axes(Qt::Horizontal).value(0)), x0, x1);
    SetVerticalRange(chart, y0, y1);
}

// Bars of the histogram as one filled step outline over a value axis.
std::unique_ptr<QChart> BarsChart(const QString& title, const std::vector<double>& lower, double width,
                                  const std::vector<std::int64_t>& counts, const QString& xTitle) {
    auto* upper = new QLineSeries;
    double highest = 0;
    for (std::size_t b = 0; b < counts.size(); ++b) {
        const auto count = static_cast<double>(counts[b]);
        upper->append(lower[b], 0);
        upper->append(lower[b], count);
        upper->append(lower[b] + width, count);
        upper->append(lower[b] + width, 0);
        highest = std::max(highest, count);
    }
    auto* area = new QAreaSeries(upper);
    area->setName(title);
    area->setColor(QColor(kBarColour));
    area->setBorderColor(QColor(kBarColour).darker(160));
    auto chart = NewChart(title, area, xTitle, "count");
    upper->setParent(area);
    if (!counts.empty()) SetRange(*chart, lower.front(), lower.back() + width, 0, highest);
    return chart;
}

// One position of a goodness-of-fit chart: the observed value and the simulated band and mean.
struct GofPoint {
    double X, Observed, Mean, Low, High;
};

// The series of the goodness-of-fit charts, alike in every chart: the band between `upper` and
// `lower`, the mean dashed, the observed values as a line with markers.
QAreaSeries* BandSeries(QLineSeries* upper, QLineSeries* lower) {
    auto* band = new QAreaSeries(upper, lower);
    upper->setParent(band);
    lower->setParent(band);
    band->setName(kGofBandName);
    QColor fill(kBarColour);
    fill.setAlpha(70);
    band->setColor(fill);
    band->setBorderColor(fill);
    return band;
}

QLineSeries* MeanSeries() {
    auto* mean = new QLineSeries;
    mean->setName(kGofMeanName);
    QPen dashed(QColor(kLineColour), 1.5);
    dashed.setStyle(Qt::DashLine);
    mean->setPen(dashed);
    return mean;
}

void AddSeries(QChart& chart, QAbstractSeries* series) {
    chart.addSeries(series);
    for (QAbstractAxis* axis : chart.axes()) series->attachAxis(axis);
}

void ShowLegend(QChart& chart) {
    chart.legend()->setVisible(true);
    chart.legend()->setAlignment(Qt::AlignBottom);
}

// A distribution over its values (along `x`, a value axis when null), its counts from 0 up.
std::unique_ptr<QChart> GofChart(const QString& title, const std::vector<GofPoint>& points, const QString& xTitle,
                                 const QString& yTitle, QValueAxis* x) {
    auto* upper = new QLineSeries;
    auto* lower = new QLineSeries;
    QLineSeries* mean = MeanSeries();
    auto* observed = new QLineSeries;
    observed->setName(kGofObservedName);
    observed->setPen(QPen(QColor(kMarkerColour), 2));
    observed->setPointsVisible(true);
    // A line's points are drawn at the marker size as radius (a scatter's as diameter).
    observed->setMarkerSize(3.5);
    double highest = 0;
    for (const GofPoint& p : points) {
        upper->append(p.X, p.High);
        lower->append(p.X, p.Low);
        mean->append(p.X, p.Mean);
        observed->append(p.X, p.Observed);
        highest = std::max({highest, p.High, p.Observed, p.Mean});
    }
    auto chart = NewChart(title, BandSeries(upper, lower), xTitle, yTitle, x);
    AddSeries(*chart, mean);
    AddSeries(*chart, observed);
    ShowLegend(*chart);
    SetVerticalRange(*chart, 0, highest);
    return chart;
}

GofPoint PointOf(const GofRow& row, double x) {
    return {x, static_cast<double>(row.Observed), row.Mean, row.Low, row.High};
}

// Degree or shared partners: the counts at their values.
std::unique_ptr<QChart> DistributionChart(const std::vector<GofRow>& rows, const QString& title, const QString& xTitle,
                                          const QString& yTitle) {
    std::vector<GofPoint> points;
    for (const GofRow& row : rows) points.push_back(PointOf(row, std::stod(row.Value)));
    auto chart = GofChart(title, points, xTitle, yTitle, nullptr);
    FitAxis(*qobject_cast<QValueAxis*>(chart->axes(Qt::Horizontal).value(0)), points.front().X, points.back().X, 1);
    return chart;
}

// The distances at their values, the unreachable pairs one place after the longest, labelled
// "NR" as statnet labels them.
std::unique_ptr<QChart> DistanceChart(const std::vector<GofRow>& rows) {
    std::vector<GofPoint> points;
    double longest = 0;
    for (const GofRow& row : rows)
        if (row.Value != "unreachable") longest = std::stod(row.Value);
    for (const GofRow& row : rows)
        points.push_back(PointOf(row, row.Value == "unreachable" ? longest + 1 : std::stod(row.Value)));
    auto* x = new QCategoryAxis;
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    const double first = points.front().X, last = points.back().X;
    const double step = std::max(1.0, TickStep(last - first));
    for (double d = std::ceil(first / step) * step; d <= longest; d += step) x->append(QString::number(d), d);
    if (rows.back().Value == "unreachable") x->append(kUnreachableLabel, last);
    x->setRange(first, last > first ? last : first + 1);
    return GofChart("geodesic distance", points, "distance (NR: no path)", "pairs of nodes", x);
}

// Each term over its simulated mean, so that ties in thousands and triangles in tens share one
// axis: a row per term (the first at the top), where its names can be read whole however many
// there are, its band a bar and the observed ratio a marker. A term whose simulated mean is 0 has
// no ratio and is named without either.
std::unique_ptr<QChart> ModelChart(const std::vector<GofRow>& rows) {
    const auto terms = static_cast<double>(rows.size());
    const auto place = [terms](std::size_t t) { return terms - 1 - static_cast<double>(t); };
    auto* y = new QCategoryAxis;
    y->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (std::size_t t = rows.size(); t-- > 0;)
        y->append(QString::fromStdString(rows[t].Value) + (rows[t].Mean == 0 ? " (mean 0)" : ""), place(t));
    y->setRange(-0.5, terms - 0.5);
    y->setTruncateLabels(false);
    if (rows.size() > 6) {
        QFont small = y->labelsFont();
        small.setPointSizeF(small.pointSizeF() * 0.8);
        y->setLabelsFont(small);
    }
    auto* observed = new QScatterSeries;
    observed->setName(kGofObservedName);
    observed->setMarkerSize(8);
    observed->setColor(QColor(kMarkerColour));
    observed->setBorderColor(QColor(kMarkerColour));
    std::vector<QAbstractSeries*> series;  // the bars, then the mean and the observed markers
    double lowest = 1, highest = 1;
    for (std::size_t t = 0; t < rows.size(); ++t) {
        const GofRow& row = rows[t];
        if (row.Mean == 0) continue;
        const double at = place(t);
        // A negative mean would turn the band round.
        const double a = row.Low / row.Mean, b = row.High / row.Mean, low = std::min(a, b), high = std::max(a, b);
        const double ratio = static_cast<double>(row.Observed) / row.Mean;
        auto* upper = new QLineSeries;
        auto* lower = new QLineSeries;
        upper->append(QList<QPointF>{{low, at + 0.25}, {high, at + 0.25}});
        lower->append(QList<QPointF>{{low, at - 0.25}, {high, at - 0.25}});
        series.push_back(BandSeries(upper, lower));
        observed->append(ratio, at);
        lowest = std::min({lowest, low, ratio});
        highest = std::max({highest, high, ratio});
    }
    const std::size_t bars = series.size();
    QLineSeries* mean = MeanSeries();
    mean->append(1, -0.5);
    mean->append(1, terms - 0.5);
    series.push_back(mean);
    series.push_back(observed);
    auto chart = NewChart("model statistics, each over its simulated mean", series.front(), "ratio to the simulated mean",
                          "", nullptr, y);
    for (std::size_t s = 1; s < series.size(); ++s) AddSeries(*chart, series[s]);
    // One legend entry for all the bars.
    for (std::size_t s = 1; s < bars; ++s) chart->legend()->markers(series[s]).value(0)->setVisible(false);
    ShowLegend(*chart);
    // Room either side of the extremes, without a negative axis under ratios of counts.
    const double room = 0.04 * std::max(highest - lowest, 0.1);
    FitAxis(*qobject_cast<QValueAxis*>(chart->axes(Qt::Horizontal).value(0)),
            lowest >= 0 ? std::max(0.0, lowest - room) : lowest - room, highest + room);
    return chart;
}

}  // namespace

Charts StatsCharts(const StatsSeries& series) {
    Charts charts;
    for (std::size_t s = 0; s < series.Names.size(); ++s) {
        const QString name = QString::fromStdString(series.Names[s]);
        const auto& values = series.Values[s];
        auto* trace = new QLineSeries;
        trace->setName(name);
        trace->setPen(QPen(QColor(kLineColour), 1.5));
        // At most two points a pixel column: the drawing's size stays bounded whatever the samples.
        QList<QPointF> points;
        for (const auto& [sample, value] : TracePoints(values, kChartWidth)) points.append(QPointF(sample, value));
        trace->replace(points);
        auto chart = NewChart(name + ": trace", trace, "sample", name);
        if (!values.empty()) {
            const auto [low, high] = std::minmax_element(values.begin(), values.end());
            SetRange(*chart, 1, static_cast<double>(values.size()), *low, *high);
        }
        charts.push_back(std::move(chart));
        const Histogram histogram = MakeHistogram(values);
        charts.push_back(BarsChart(name + ": histogram", histogram.Lower, histogram.Width, histogram.Counts, name));
    }
    return charts;
}

Charts DistanceCharts(const DistanceSeries& series) {
    Charts charts;
    std::vector<double> lower;
    for (std::size_t d = 0; d < series.PairCounts.size(); ++d) lower.push_back(static_cast<double>(d) - 0.5);
    charts.push_back(BarsChart("pairwise distances over the batch", lower, 1, series.PairCounts, "distance"));
    auto* infected = new QScatterSeries;
    infected->setName("infected per run");
    infected->setMarkerSize(7);
    infected->setColor(QColor(kMarkerColour));
    infected->setBorderColor(QColor(kMarkerColour));
    double highest = 0;
    for (std::size_t r = 0; r < series.Runs.size(); ++r) {
        infected->append(static_cast<double>(r + 1), static_cast<double>(series.Runs[r].Infected));
        highest = std::max(highest, static_cast<double>(series.Runs[r].Infected));
    }
    auto chart = NewChart("infected per run", infected, "run (networks in order)", "infected");
    // Half a run either side, so that the first and the last marker stand clear of the frame.
    SetRange(*chart, 0.5, static_cast<double>(series.Runs.size()) + 0.5, 0, highest);
    charts.push_back(std::move(chart));
    return charts;
}

std::unique_ptr<QChart> TiesChart(const TieCountSeries& series, const QString& fileName) {
    auto* steps = new QLineSeries;
    steps->setName("ties");
    steps->setPen(QPen(QColor(kLineColour), 1.5));
    double highest = 0;
    QList<QPointF> points;
    for (std::size_t p = 0; p < series.Ties.size(); ++p) {
        const auto ties = static_cast<double>(series.Ties[p]);
        points.append(QPointF(series.PeriodTimes[p], ties));
        points.append(QPointF(series.PeriodTimes[p + 1], ties));
        highest = std::max(highest, ties);
    }
    steps->replace(points);
    auto chart = NewChart("ties over time: " + fileName, steps, "time", "ties");
    if (!series.Ties.empty()) SetRange(*chart, series.PeriodTimes.front(), series.PeriodTimes.back(), 0, highest);
    return chart;
}

Charts GofCharts(const GofTable& table) {
    Charts charts;
    if (const auto rows = RowsOf(table, "degree"); !rows.empty())
        charts.push_back(DistributionChart(rows, "degree", "degree", "nodes"));
    if (const auto rows = RowsOf(table, "esp"); !rows.empty())
        charts.push_back(DistributionChart(rows, "edgewise shared partners", "shared partners of a tie's nodes", "ties"));
    if (const auto rows = RowsOf(table, "distance"); !rows.empty()) charts.push_back(DistanceChart(rows));
    if (const auto rows = RowsOf(table, "model"); !rows.empty()) charts.push_back(ModelChart(rows));
    return charts;
}

bool WriteSvg(Charts charts, int columns, const QString& path, const QString& title) {
    columns = std::max(1, columns);
    const int rows = std::max<int>(1, (static_cast<int>(charts.size()) + columns - 1) / columns);
    const QSize size(columns * kChartWidth, rows * kChartHeight);
    QGraphicsScene scene;
    for (std::size_t i = 0; i < charts.size(); ++i) {
        QChart* chart = charts[i].release();  // the scene owns it now
        scene.addItem(chart);
        chart->setGeometry(QRectF((static_cast<int>(i) % columns) * kChartWidth,
                                  (static_cast<int>(i) / columns) * kChartHeight, kChartWidth, kChartHeight));
    }
    scene.setSceneRect(0, 0, size.width(), size.height());
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(title);
    svg.setDescription("Vellamy: " + title);
    QPainter painter;
    if (!painter.begin(&svg)) return false;
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    scene.render(&painter, QRectF(QPointF(0, 0), size), scene.sceneRect());
    return painter.end() && QFileInfo(path).size() > 0;
}

bool SaveChart(QChart& chart, const QString& path) {
    const QSizeF size = chart.size().isEmpty() ? QSizeF(kChartWidth, kChartHeight) : chart.size();
    QGraphicsScene* scene = chart.scene();
    QGraphicsScene own;
    if (!scene) {
        own.addItem(&chart);
        chart.setGeometry(QRectF(QPointF(0, 0), size));
        scene = &own;
    }
    bool saved = false;
    if (QFileInfo(path).suffix().compare("svg", Qt::CaseInsensitive) == 0) {
        QSvgGenerator svg;
        svg.setFileName(path);
        svg.setSize(size.toSize());
        svg.setViewBox(QRectF(QPointF(0, 0), size));
        svg.setTitle(chart.title());
        QPainter painter;
        if (painter.begin(&svg)) {
            painter.fillRect(QRectF(QPointF(0, 0), size), Qt::white);
            scene->render(&painter, QRectF(QPointF(0, 0), size), QRectF(chart.scenePos(), size));
            saved = painter.end() && QFileInfo(path).size() > 0;
        }
    } else {
        QImage image(size.toSize() * 2, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        scene->render(&painter, QRectF(QPointF(0, 0), size * 2), QRectF(chart.scenePos(), size));
        painter.end();
        saved = image.save(path, "PNG");
    }
    if (scene == &own) own.removeItem(&chart);
    return saved;
}

}  // namespace vellamy::plots

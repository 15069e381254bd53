#include "Plots.h"

#include <QAreaSeries>
#include <QChart>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QImage>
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

std::unique_ptr<QChart> NewChart(const QString& title, QAbstractSeries* series, const QString& xTitle,
                                 const QString& yTitle) {
    auto chart = std::make_unique<QChart>();
    chart->setTitle(title);
    chart->legend()->hide();
    chart->addSeries(series);
    auto* x = new QValueAxis;
    auto* y = new QValueAxis;
    x->setTitleText(xTitle);
    y->setTitleText(yTitle);
    x->setLabelFormat("%.6g");
    y->setLabelFormat("%.6g");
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
void FitAxis(QValueAxis& axis, double low, double high) {
    if (!(high > low)) high = low + 1;
    axis.setRange(low, high);
    const double step = TickStep(high - low);
    axis.setTickType(QValueAxis::TicksDynamic);
    axis.setTickAnchor(std::ceil(low / step) * step);
    axis.setTickInterval(step);
}

void SetRange(QChart& chart, double x0, double x1, double y0, double y1) {
    auto* x = qobject_cast<QValueAxis*>(chart.axes(Qt::Horizontal).value(0));
    auto* y = qobject_cast<QValueAxis*>(chart.axes(Qt::Vertical).value(0));
    FitAxis(*x, x0, x1);
    // A little room above the highest point, so that it does not sit on the frame.
    if (y1 <= y0) y1 = y0 + 1;
    FitAxis(*y, y0, y1 + 0.04 * (y1 - y0));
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
